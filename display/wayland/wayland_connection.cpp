/*
 * Connects to a Wayland display and binds the globals the registry announces, each singleton once
 * and at most at the version listed here. Outputs live in a fixed array, and their listeners write
 * the current mode, scale, position, size and name into the entries. Registry add and remove
 * events grow and shrink that array and bump outputs_changed. wayland_connect fails unless the
 * compositor, shm with XRGB8888 and xdg_wm_base are all present after two round trips.
 * wayland_disconnect releases everything and resets the struct, and the lookups read the array.
 */
#include "display/wayland/wayland_connection.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace zv {

namespace {

// The versions this code speaks; a compositor offering less gets its own version.
constexpr uint32_t COMPOSITOR_VERSION = 4, SHM_VERSION = 1, SEAT_VERSION = 5, OUTPUT_VERSION = 2,
                   SHELL_BASE_VERSION = 1, XDG_OUTPUT_VERSION = 2, LAYER_SHELL_VERSION = 2;

// Binds at the lower of the two versions: a compositor offering wl_compositor 6 is bound at 4, one
// offering 3 at 3.
template <class T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// ---- outputs ----

void output_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                     int32_t) {}

// Only the current mode is kept; any other modes listed are ignored.
void output_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  auto* out = static_cast<WaylandOutput*>(data);
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    out->mode_width = width;
    out->mode_height = height;
  }
}

void output_done(void*, wl_output*) {}

void output_scale(void* data, wl_output*, int32_t factor) { static_cast<WaylandOutput*>(data)->scale = factor; }

void output_text(void*, wl_output*, const char*) {}

// The last two slots, the name and description events, both use the empty output_text.
const wl_output_listener OUTPUT_LISTENER = {output_geometry, output_mode, output_done, output_scale, output_text,
                                            output_text};

void xdg_output_position(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  auto* out = static_cast<WaylandOutput*>(data);
  // Position keeps the current width and height, and size keeps the position, so the two events
  // may arrive in either order. Negative sizes count as 0.
  const int32_t width = out->area.right - out->area.left, height = out->area.bottom - out->area.top;
  out->area = ScreenRect{x, y, x + width, y + height};
}

void xdg_output_size(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  auto* out = static_cast<WaylandOutput*>(data);
  out->area.right = out->area.left + std::max(width, 0);
  out->area.bottom = out->area.top + std::max(height, 0);
}

void xdg_output_done(void*, zxdg_output_v1*) {}

void xdg_output_name(void* data, zxdg_output_v1*, const char* name) {
  auto* out = static_cast<WaylandOutput*>(data);
  // The name is cut to the field's size; a null name is stored as empty.
  snprintf(out->name, sizeof out->name, "%s", name ? name : "");
}

void xdg_output_description(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener XDG_OUTPUT_LISTENER = {xdg_output_position, xdg_output_size, xdg_output_done,
                                                     xdg_output_name, xdg_output_description};

void watch_output_place(WaylandConnection* c, WaylandOutput* out) {
  // Does nothing without the output manager or when the entry is already watched. The manager may
  // be announced after the outputs, so registry_global calls this again for each existing entry.
  if (!c->output_manager || out->xdg_output) return;
  out->xdg_output = zxdg_output_manager_v1_get_xdg_output(c->output_manager, out->output);
  zxdg_output_v1_add_listener(out->xdg_output, &XDG_OUTPUT_LISTENER, out);
}

void add_output(WaylandConnection* c, uint32_t name, uint32_t version) {
  // Outputs beyond MAX_WAYLAND_OUTPUTS are never bound.
  if (c->output_count >= MAX_WAYLAND_OUTPUTS) return;
  WaylandOutput* out = &c->outputs[c->output_count++];
  *out = WaylandOutput{};
  out->global = name;
  out->scale = 1;
  out->output = bind<wl_output>(c->registry, name, &wl_output_interface, version, OUTPUT_VERSION);
  // The listeners point at the entry, so entries never move while they live (see remove_output).
  wl_output_add_listener(out->output, &OUTPUT_LISTENER, out);
  watch_output_place(c, out);
  ++c->outputs_changed;
}

void release_output(WaylandOutput* out) {
  if (out->xdg_output) zxdg_output_v1_destroy(out->xdg_output);
  // Chooses between release and destroy by the version the output was bound at.
  if (wl_output_get_version(out->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(out->output);
  } else {
    wl_output_destroy(out->output);
  }
}

// The last entry takes the removed one's place; its proxies get the new address.
void remove_output(WaylandConnection* c, uint32_t name) {
  // With three entries and the first one removed, entry 2 is copied into slot 0 and the count
  // drops to 2. The copied proxies are pointed at slot 0 so later events land there. A name that
  // matches no output changes nothing.
  for (int32_t i = 0; i < c->output_count; ++i) {
    if (c->outputs[i].global != name) continue;
    release_output(&c->outputs[i]);
    const int32_t last = --c->output_count;
    if (i != last) {
      c->outputs[i] = c->outputs[last];
      wl_proxy_set_user_data(reinterpret_cast<wl_proxy*>(c->outputs[i].output), &c->outputs[i]);
      if (c->outputs[i].xdg_output) {
        wl_proxy_set_user_data(reinterpret_cast<wl_proxy*>(c->outputs[i].xdg_output), &c->outputs[i]);
      }
    }
    ++c->outputs_changed;
    return;
  }
}

// ---- the rest ----

void shm_format(void* data, wl_shm*, uint32_t format) {
  // XRGB8888 is the only format recorded; wayland_connect refuses a compositor that lacks it.
  if (format == WL_SHM_FORMAT_XRGB8888) static_cast<WaylandConnection*>(data)->shm_xrgb8888 = true;
}

const wl_shm_listener SHM_LISTENER = {shm_format};

// Answering each ping keeps the compositor from judging the client unresponsive.
void wm_base_ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }

const xdg_wm_base_listener SHELL_BASE_LISTENER = {wm_base_ping};

void seat_capabilities(void* data, wl_seat*, uint32_t capabilities) {
  auto* c = static_cast<WaylandConnection*>(data);
  // The mask is stored before the callback runs, so a callback installed later can still read
  // seat_caps.
  c->seat_caps = capabilities;
  if (c->seat_capabilities) c->seat_capabilities(c->seat_context, capabilities);
}

void seat_name(void*, wl_seat*, const char*) {}

const wl_seat_listener SEAT_LISTENER = {seat_capabilities, seat_name};

void registry_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto* c = static_cast<WaylandConnection*>(data);
  // Matches the announced name as a string against the generated interface records.
  auto is = [interface](const wl_interface& i) { return strcmp(interface, i.name) == 0; };
  // Each singleton is bound on its first announcement only; every wl_output announcement adds an
  // entry.
  if (is(wl_compositor_interface) && !c->compositor) {
    c->compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, COMPOSITOR_VERSION);
  } else if (is(wl_subcompositor_interface) && !c->subcompositor) {
    c->subcompositor = bind<wl_subcompositor>(registry, name, &wl_subcompositor_interface, version, 1);
  } else if (is(wl_shm_interface) && !c->shm) {
    c->shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, SHM_VERSION);
    wl_shm_add_listener(c->shm, &SHM_LISTENER, c);
  } else if (is(wl_seat_interface) && !c->seat) {
    c->seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, SEAT_VERSION);
    c->seat_global = name;
    wl_seat_add_listener(c->seat, &SEAT_LISTENER, c);
  } else if (is(xdg_wm_base_interface) && !c->wm_base) {
    c->wm_base = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, SHELL_BASE_VERSION);
    xdg_wm_base_add_listener(c->wm_base, &SHELL_BASE_LISTENER, c);
  } else if (is(wl_output_interface)) {
    add_output(c, name, version);
  } else if (is(zxdg_output_manager_v1_interface) && !c->output_manager) {
    c->output_manager =
        bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, XDG_OUTPUT_VERSION);
    // Outputs announced before the manager get their xdg_output now.
    for (int32_t i = 0; i < c->output_count; ++i) watch_output_place(c, &c->outputs[i]);
  } else if (is(zxdg_decoration_manager_v1_interface) && !c->decorations) {
    c->decorations =
        bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
  } else if (is(zwp_idle_inhibit_manager_v1_interface) && !c->idle_inhibit) {
    c->idle_inhibit =
        bind<zwp_idle_inhibit_manager_v1>(registry, name, &zwp_idle_inhibit_manager_v1_interface, version, 1);
  } else if (is(zwlr_layer_shell_v1_interface) && !c->layer_shell) {
    c->layer_shell =
        bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, LAYER_SHELL_VERSION);
  }
}

// Only outputs are handled on removal; a removed seat or other global is ignored.
void registry_global_remove(void* data, wl_registry*, uint32_t name) {
  remove_output(static_cast<WaylandConnection*>(data), name);
}

const wl_registry_listener REGISTRY_LISTENER = {registry_global, registry_global_remove};

}  // namespace

bool wayland_connect(WaylandConnection* c, const char* name) {
  *c = WaylandConnection{};
  c->display = wl_display_connect(name);
  if (!c->display) return false;
  c->registry = wl_display_get_registry(c->display);
  wl_registry_add_listener(c->registry, &REGISTRY_LISTENER, c);
  // The first round trip brings the globals, the second what the bound ones announce.
  if (wl_display_roundtrip(c->display) < 0 || wl_display_roundtrip(c->display) < 0 || !c->compositor || !c->shm ||
      !c->shm_xrgb8888 || !c->wm_base) {
    wayland_disconnect(c);
    return false;
  }
  return true;
}

void wayland_disconnect(WaylandConnection* c) {
  if (!c->display) return;
  while (c->output_count > 0) release_output(&c->outputs[--c->output_count]);
  if (c->layer_shell) zwlr_layer_shell_v1_destroy(c->layer_shell);
  if (c->idle_inhibit) zwp_idle_inhibit_manager_v1_destroy(c->idle_inhibit);
  if (c->decorations) zxdg_decoration_manager_v1_destroy(c->decorations);
  if (c->output_manager) zxdg_output_manager_v1_destroy(c->output_manager);
  if (c->wm_base) xdg_wm_base_destroy(c->wm_base);
  if (c->seat) {
    // Chooses between release and destroy by the version the seat was bound at.
    if (wl_seat_get_version(c->seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
      wl_seat_release(c->seat);
    } else {
      wl_seat_destroy(c->seat);
    }
  }
  if (c->shm) wl_shm_destroy(c->shm);
  if (c->subcompositor) wl_subcompositor_destroy(c->subcompositor);
  if (c->compositor) wl_compositor_destroy(c->compositor);
  // The registry and then the display go last, after every proxy bound through them.
  wl_registry_destroy(c->registry);
  wl_display_disconnect(c->display);
  *c = WaylandConnection{};
}

int32_t wayland_output_areas(const WaylandConnection& c, ScreenRect* areas, int32_t max) {
  int32_t count = 0;
  // Copies at most max areas, in array order, and returns how many it copied.
  for (int32_t i = 0; i < c.output_count && count < max; ++i) areas[count++] = c.outputs[i].area;
  return count;
}

const WaylandOutput* wayland_output_at(const WaylandConnection& c, int32_t x, int32_t y) {
  for (int32_t i = 0; i < c.output_count; ++i) {
    if (rect_contains(c.outputs[i].area, x, y)) return &c.outputs[i];
  }
  // A point inside no output falls back to the first entry; with no outputs the result is null.
  return c.output_count > 0 ? &c.outputs[0] : nullptr;
}

// Matches by proxy pointer; an output that is not in the array gives null.
const WaylandOutput* wayland_output_of(const WaylandConnection& c, const wl_output* output) {
  for (int32_t i = 0; i < c.output_count; ++i) {
    if (c.outputs[i].output == output) return &c.outputs[i];
  }
  return nullptr;
}

}  // namespace zv
