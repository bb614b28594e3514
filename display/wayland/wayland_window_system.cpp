// The window host's window-system table over Wayland. A Wayland client cannot place the
// pointer, confine it, move its window or learn where it is on the screen: those entries
// do nothing, and positions are the surface's own.
#include <wayland-client.h>

#include <cstdio>

#include "display/host/key_polling.h"
#include "display/host/window_host.h"
#include "display/host/window_procedure.h"
#include "display/host/window_system.h"
#include "display/wayland/wayland_host.h"

namespace zv {

namespace {

// The compositor's idle time stands for the screen saver: inhibited while a screen is open.
int32_t screensaver_active() { return wayland_host().inhibit_idle ? 0 : 1; }

void set_screensaver_active(int32_t active) {
  WaylandHost& h = wayland_host();
  h.inhibit_idle = !active;
  if (h.window.connection) wayland_window_inhibit_idle(&h.window, h.inhibit_idle);
}

bool pointer_in_client(void*) {
  const WaylandHost& h = wayland_host();
  return h.pointer_surface && h.pointer_surface == h.window.surface;
}

void track_pointer_leave(void*) { wayland_host().leave_requested = true; }
void cancel_pointer_leave(void*) { wayland_host().leave_requested = false; }
void set_cursor_pos(int32_t, int32_t) {}
void client_to_screen(void*, int32_t*, int32_t*) {}

// Hidden: no cursor image over the window; shown: the compositor's own, as it was.
void show_cursor(void*) {
  WaylandHost& h = wayland_host();
  if (h.input.pointer && h.pointer_surface == h.window.surface && !host_cursor_shown()) {
    wl_pointer_set_cursor(h.input.pointer, h.input.pointer_serial, nullptr, 0, 0);
    wl_display_flush(h.connection.display);
  }
}

void clip_cursor(const ScreenRect*) {}

bool client_rect_on_screen(void*, ScreenRect* rect) {
  const WaylandHost& h = wayland_host();
  if (!h.window.configured) return false;
  *rect = ScreenRect{0, 0, h.window.surface_width, h.window.surface_height};
  return true;
}

void capture_mouse(void*) { wayland_host().captured = true; }
void release_capture() { wayland_host().captured = false; }
bool has_capture(void*) { return wayland_host().captured; }
void set_window_text(void*, const char* text) {
  WaylandHost& h = wayland_host();
  std::lock_guard<std::mutex> hold(h.title_mutex);
  snprintf(h.title, sizeof h.title, "%s", text ? text : "");
  h.title_changed = true;
}
void move_window(void*, int32_t, int32_t) {}
void held_keys(uint8_t key_state[128]) { key_state_from_keyboard(wayland_host().keyboard.vk, key_state); }

}  // namespace

const WindowSystem* wayland_window_system() {
  static constexpr WindowSystem table{
      .os_version = nullptr,
      .monitor_from_cursor = nullptr,
      .monitor_from_window = nullptr,
      .screensaver_active = screensaver_active,
      .set_screensaver_active = set_screensaver_active,
      .register_class = nullptr,
      .unregister_class = nullptr,
      .pointer_in_client = pointer_in_client,
      .track_pointer_leave = track_pointer_leave,
      .cancel_pointer_leave = cancel_pointer_leave,
      .set_cursor_pos = set_cursor_pos,
      .client_to_screen = client_to_screen,
      .show_cursor = show_cursor,
      .clip_cursor = clip_cursor,
      .client_rect_on_screen = client_rect_on_screen,
      .capture_mouse = capture_mouse,
      .release_capture = release_capture,
      .has_capture = has_capture,
      .window_rect = client_rect_on_screen,
      .set_window_text = set_window_text,
      .move_window = move_window,
      .held_keys = held_keys,
  };
  return &table;
}

}  // namespace zv
