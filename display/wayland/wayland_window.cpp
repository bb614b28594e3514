/*
 * Runs one xdg toplevel and its black covers over a shared WaylandConnection. Listener callbacks
 * store the configured size and states; surface_configure acknowledges and commits them to
 * surface_width and surface_height, counting changes in resized. Drawing goes through
 * wayland_window_buffer, which hands out a released buffer of the surface's size, then
 * wayland_window_show, which damages its stale rectangles, marks new changes stale in the other
 * buffer and asks for a frame callback that frame_done clears. wayland_pump dispatches all of
 * these; covers use layer-shell overlays where offered, else full-screen toplevels, and share the
 * file-wide cover_shm.
 */
#include "display/wayland/wayland_window.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "platform/code_page.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include "platform/message_box_rules.h"

namespace zv {

namespace {

// The app id of both the window and its covers.
constexpr const char* APP_ID = "zvgfx";
// Round trips allowed for the first configure; a compositor that never sends one is broken.
constexpr int32_t CONFIGURE_TRIES = 20;

// ---- the toplevel ----

void toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
  auto* w = static_cast<WaylandWindow*>(data);
  // Zero or negative sizes are stored as 0, the client's choice. States are reset on every
  // configure, so a state missing from the array is off.
  w->pending_width = width > 0 ? width : 0;
  w->pending_height = height > 0 ? height : 0;
  w->fullscreen = false;
  w->activated = false;
  const uint32_t* state = static_cast<const uint32_t*>(states->data);
  // The array holds uint32 values; its size is in bytes.
  for (size_t i = 0; i < states->size / sizeof *state; ++i) {
    if (state[i] == XDG_TOPLEVEL_STATE_FULLSCREEN) w->fullscreen = true;
    if (state[i] == XDG_TOPLEVEL_STATE_ACTIVATED) w->activated = true;
  }
}

// Only flags the request; the owner decides whether to close.
void toplevel_close(void* data, xdg_toplevel*) { static_cast<WaylandWindow*>(data)->close_requested = true; }

// Bounds and capabilities are ignored; empty handlers fill their listener slots.
void toplevel_bounds(void*, xdg_toplevel*, int32_t, int32_t) {}

void toplevel_capabilities(void*, xdg_toplevel*, wl_array*) {}

const xdg_toplevel_listener TOPLEVEL_LISTENER = {toplevel_configure, toplevel_close, toplevel_bounds,
                                                 toplevel_capabilities};

void surface_configure(void* data, xdg_surface* surface, uint32_t serial) {
  auto* w = static_cast<WaylandWindow*>(data);
  // A 0 x 0 configure on a 640 x 400 window keeps 640 x 400.
  xdg_surface_ack_configure(surface, serial);
  const int32_t width = w->pending_width > 0 ? w->pending_width : w->width;
  const int32_t height = w->pending_height > 0 ? w->pending_height : w->height;
  if (width != w->surface_width || height != w->surface_height) {
    w->surface_width = width;
    w->surface_height = height;
    // resized grows only on a real change, so owners compare it with the count they last drew.
    ++w->resized;
  }
  // Also gates wayland_window_buffer and the wait in wayland_window_open.
  w->configured = true;
}

const xdg_surface_listener SURFACE_LISTENER = {surface_configure};

void frame_done(void* data, wl_callback* callback, uint32_t) {
  auto* w = static_cast<WaylandWindow*>(data);
  // Only the outstanding callback clears frame_callback; every callback is destroyed.
  if (w->frame_callback == callback) w->frame_callback = nullptr;
  wl_callback_destroy(callback);
}

const wl_callback_listener FRAME_LISTENER = {frame_done};

void surface_enter(void* data, wl_surface*, wl_output* output) { static_cast<WaylandWindow*>(data)->output = output; }

void surface_leave(void* data, wl_surface*, wl_output* output) {
  auto* w = static_cast<WaylandWindow*>(data);
  // Forgets the output only when leaving the one last entered.
  if (w->output == output) w->output = nullptr;
}

const wl_surface_listener WL_SURFACE_LISTENER = {surface_enter, surface_leave};

// ---- covers ----

void show_cover(WaylandCover* cover, wl_shm* shm) {
  // Nothing is shown with no size, such as after a layer surface closed; the buffer is recreated
  // only when the size changes.
  if (cover->width <= 0 || cover->height <= 0) return;
  // A whole buffer of the output's size: one black pixel stretched by the compositor gets
  // a grey edge from its filtering on some. A new buffer is zero: black.
  if (cover->buffer.width != cover->width || cover->buffer.height != cover->height) {
    shm_buffer_destroy(&cover->buffer);
    if (!shm_buffer_create(&cover->buffer, shm, cover->width, cover->height)) return;
  }
  wl_surface_attach(cover->surface, cover->buffer.buffer, 0, 0);
  wl_surface_damage_buffer(cover->surface, 0, 0, cover->width, cover->height);
  wl_surface_commit(cover->surface);
}

WaylandCover* cover_of(void* data) { return static_cast<WaylandCover*>(data); }

// Set by wayland_window_open and read by the cover listeners, which get only the cover as data.
wl_shm* cover_shm = nullptr;  // covers of the one open window share its shm

void layer_configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
  WaylandCover* cover = cover_of(data);
  // The layer configure carries the output's size; it is acknowledged and shown at once.
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  cover->width = static_cast<int32_t>(width);
  cover->height = static_cast<int32_t>(height);
  show_cover(cover, cover_shm);
}

// Width 0 stops further showing; the surface itself lives until close_cover.
void layer_closed(void* data, zwlr_layer_surface_v1*) { cover_of(data)->width = 0; }

const zwlr_layer_surface_v1_listener LAYER_LISTENER = {layer_configure, layer_closed};

void cover_toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  WaylandCover* cover = cover_of(data);
  // The size is only stored; the next xdg surface configure shows it.
  if (width > 0 && height > 0) {
    cover->width = width;
    cover->height = height;
  }
}

// Covers ignore the compositor's close.
void cover_toplevel_close(void*, xdg_toplevel*) {}

const xdg_toplevel_listener COVER_TOPLEVEL_LISTENER = {cover_toplevel_configure, cover_toplevel_close,
                                                       toplevel_bounds, toplevel_capabilities};

void cover_surface_configure(void* data, xdg_surface* surface, uint32_t serial) {
  WaylandCover* cover = cover_of(data);
  xdg_surface_ack_configure(surface, serial);
  if (cover->width <= 0) {
    // Until the compositor names the output's size, a small black surface asks for it.
    cover->width = cover->height = 1;
  }
  show_cover(cover, cover_shm);
}

const xdg_surface_listener COVER_SURFACE_LISTENER = {cover_surface_configure};

bool open_cover(WaylandConnection* c, WaylandCover* cover, const WaylandOutput& output) {
  *cover = WaylandCover{};
  cover->output_global = output.global;
  cover->surface = wl_compositor_create_surface(c->compositor);
  if (!cover->surface) return false;
  if (c->layer_shell) {
    cover->layer = zwlr_layer_shell_v1_get_layer_surface(c->layer_shell, cover->surface, output.output,
                                                         ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, APP_ID);
    // Anchored to all four edges with exclusive zone -1, the overlay fills the whole output
    // regardless of panels' reserved zones.
    zwlr_layer_surface_v1_set_anchor(cover->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(cover->layer, -1);
    zwlr_layer_surface_v1_add_listener(cover->layer, &LAYER_LISTENER, cover);
  } else {
    cover->shell_surface = xdg_wm_base_get_xdg_surface(c->wm_base, cover->surface);
    cover->toplevel = xdg_surface_get_toplevel(cover->shell_surface);
    xdg_surface_add_listener(cover->shell_surface, &COVER_SURFACE_LISTENER, cover);
    xdg_toplevel_add_listener(cover->toplevel, &COVER_TOPLEVEL_LISTENER, cover);
    xdg_toplevel_set_app_id(cover->toplevel, APP_ID);
    xdg_toplevel_set_fullscreen(cover->toplevel, output.output);
  }
  // The first commit carries no buffer and asks the compositor for a configure.
  wl_surface_commit(cover->surface);
  return true;
}

void close_cover(WaylandCover* cover) {
  // Role objects are destroyed before the surface they belong to.
  if (cover->layer) zwlr_layer_surface_v1_destroy(cover->layer);
  if (cover->toplevel) xdg_toplevel_destroy(cover->toplevel);
  if (cover->shell_surface) xdg_surface_destroy(cover->shell_surface);
  if (cover->surface) wl_surface_destroy(cover->surface);
  shm_buffer_destroy(&cover->buffer);
  *cover = WaylandCover{};
}

}  // namespace

bool wayland_window_open(WaylandWindow* w, WaylandConnection* c, const char* title, int32_t width, int32_t height,
                         bool fullscreen, const WaylandOutput* output) {
  *w = WaylandWindow{};
  w->connection = c;
  w->width = width;
  w->height = height;
  // Covers opened later use this connection's shm.
  cover_shm = c->shm;
  w->surface = wl_compositor_create_surface(c->compositor);
  if (!w->surface) return false;
  wl_surface_add_listener(w->surface, &WL_SURFACE_LISTENER, w);
  w->shell_surface = xdg_wm_base_get_xdg_surface(c->wm_base, w->surface);
  w->toplevel = xdg_surface_get_toplevel(w->shell_surface);
  xdg_surface_add_listener(w->shell_surface, &SURFACE_LISTENER, w);
  xdg_toplevel_add_listener(w->toplevel, &TOPLEVEL_LISTENER, w);
  xdg_toplevel_set_app_id(w->toplevel, APP_ID);
  wayland_window_set_title(w, title);
  if (c->decorations) {
    w->decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(c->decorations, w->toplevel);
    zxdg_toplevel_decoration_v1_set_mode(w->decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  if (fullscreen) xdg_toplevel_set_fullscreen(w->toplevel, output ? output->output : nullptr);
  wl_surface_commit(w->surface);
  // Each round trip dispatches events, so surface_configure can set configured; an error stops
  // waiting early.
  for (int32_t i = 0; i < CONFIGURE_TRIES && !w->configured; ++i) {
    if (wl_display_roundtrip(c->display) < 0) break;
  }
  if (!w->configured) {
    // connection is already set, so close undoes whatever was made.
    wayland_window_close(w);
    return false;
  }
  return true;
}

void wayland_window_close(WaylandWindow* w) {
  // A closed or zeroed window has no connection, so closing twice does nothing.
  if (!w->connection) return;
  wayland_window_uncover(w);
  for (ShmBuffer& b : w->buffers) shm_buffer_destroy(&b);
  if (w->frame_callback) wl_callback_destroy(w->frame_callback);
  if (w->inhibitor) zwp_idle_inhibitor_v1_destroy(w->inhibitor);
  if (w->decoration) zxdg_toplevel_decoration_v1_destroy(w->decoration);
  if (w->toplevel) xdg_toplevel_destroy(w->toplevel);
  if (w->shell_surface) xdg_surface_destroy(w->shell_surface);
  if (w->surface) wl_surface_destroy(w->surface);
  // Flushes so the destroy requests reach the compositor.
  wl_display_flush(w->connection->display);
  *w = WaylandWindow{};
}

void wayland_window_inhibit_idle(WaylandWindow* w, bool inhibit) {
  WaylandConnection* c = w->connection;
  // Does nothing when the state already matches or the compositor offers no idle inhibit manager.
  if (!c || !w->surface || !c->idle_inhibit || inhibit == (w->inhibitor != nullptr)) return;
  if (inhibit) {
    w->inhibitor = zwp_idle_inhibit_manager_v1_create_inhibitor(c->idle_inhibit, w->surface);
  } else {
    zwp_idle_inhibitor_v1_destroy(w->inhibitor);
    w->inhibitor = nullptr;
  }
  wl_surface_commit(w->surface);
}

// Titles come in code page 1252; the compositor takes UTF-8.
void wayland_window_set_title(WaylandWindow* w, const char* title) {
  // A null title becomes empty.
  if (w->toplevel) xdg_toplevel_set_title(w->toplevel, cp1252_to_utf8(title ? title : "").c_str());
}

void wayland_window_set_fullscreen(WaylandWindow* w, bool fullscreen, const WaylandOutput* output) {
  if (!w->toplevel) return;
  if (fullscreen) {
    xdg_toplevel_set_fullscreen(w->toplevel, output ? output->output : nullptr);
  } else {
    xdg_toplevel_unset_fullscreen(w->toplevel);
  }
  wl_surface_commit(w->surface);
}

ShmBuffer* wayland_window_buffer(WaylandWindow* w) {
  // Null before the first configure or while the surface has no size.
  if (!w->configured || w->surface_width <= 0 || w->surface_height <= 0) return nullptr;
  for (int32_t i = 0; i < 2; ++i) {
    // Tries last_shown first: with last_shown 1 it tries buffer 1, then buffer 0.
    ShmBuffer& b = w->buffers[(w->last_shown + i) % 2];
    if (b.busy) continue;
    if (b.width != w->surface_width || b.height != w->surface_height) {
      shm_buffer_destroy(&b);
      // A buffer of the wrong size is rebuilt; if that fails, null.
      if (!shm_buffer_create(&b, w->connection->shm, w->surface_width, w->surface_height)) return nullptr;
    }
    return &b;
  }
  return nullptr;
}

void wayland_window_show(WaylandWindow* w, ShmBuffer* buffer, const PictureRect* rects, int32_t count) {
  // The caller has drawn these, so they are damaged and the list emptied.
  for (int32_t i = 0; i < buffer->stale.count; ++i) {
    const PictureRect& r = buffer->stale.rects[i];
    wl_surface_damage_buffer(w->surface, r.x, r.y, r.width, r.height);
  }
  buffer->stale.count = 0;
  for (int32_t i = 0; i < count; ++i) {
    wl_surface_damage_buffer(w->surface, rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    for (ShmBuffer& other : w->buffers) {
      // New changes are damaged here and stale in the other buffer until it is drawn.
      if (&other != buffer) stale_add(&other.stale, rects[i], other.width, other.height);
    }
  }
  wl_surface_attach(w->surface, buffer->buffer, 0, 0);
  // busy keeps wayland_window_buffer from handing this buffer out again.
  buffer->busy = true;
  w->last_shown = buffer == &w->buffers[1] ? 1 : 0;
  // At most one frame callback is outstanding; wants_frame stays false until frame_done.
  if (!w->frame_callback) {
    w->frame_callback = wl_surface_frame(w->surface);
    wl_callback_add_listener(w->frame_callback, &FRAME_LISTENER, w);
  }
  wl_surface_commit(w->surface);
  wl_display_flush(w->connection->display);
}

void wayland_window_cover_outputs(WaylandWindow* w, const WaylandOutput* shown) {
  wayland_window_uncover(w);
  const WaylandConnection& c = *w->connection;
  // Old covers go first; one cover per output except the shown one, matched by global, up to
  // MAX_WAYLAND_OUTPUTS.
  for (int32_t i = 0; i < c.output_count && w->cover_count < MAX_WAYLAND_OUTPUTS; ++i) {
    if (shown && c.outputs[i].global == shown->global) continue;
    // A failed cover is not counted, so its slot is reused.
    if (open_cover(w->connection, &w->covers[w->cover_count], c.outputs[i])) ++w->cover_count;
  }
  wl_display_flush(c.display);
}

// Closes from the last cover back to the first.
void wayland_window_uncover(WaylandWindow* w) {
  while (w->cover_count > 0) close_cover(&w->covers[--w->cover_count]);
}

bool wayland_pump(WaylandConnection* c, int32_t timeout_ms) {
  wl_display* d = c->display;
  // libwayland's read protocol: dispatch queued events until prepare_read succeeds, flush, poll,
  // then read or cancel, and dispatch.
  while (wl_display_prepare_read(d) != 0) {
    if (wl_display_dispatch_pending(d) < 0) return false;
  }
  // EAGAIN means the socket is full; the rest goes at a later flush.
  if (wl_display_flush(d) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(d);
    return false;
  }
  pollfd fd{wl_display_get_fd(d), POLLIN, 0};
  const int ready = poll(&fd, 1, timeout_ms);
  if (ready > 0 && (fd.revents & POLLIN)) {
    if (wl_display_read_events(d) < 0) return false;
  } else {
    wl_display_cancel_read(d);
    // A timeout cancels the read without failing; an error or hangup on the socket fails.
    if (ready > 0 && (fd.revents & (POLLERR | POLLHUP))) return false;
  }
  // Dispatches what was read, or anything queued meanwhile.
  return wl_display_dispatch_pending(d) >= 0;
}

}  // namespace zv
