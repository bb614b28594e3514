// The compositor's events as the host's typed events, handed to the window procedure
// while the window thread holds the lock.
#include <time.h>

#include "display/host/window_host.h"
#include "display/host/window_procedure.h"
#include "display/wayland/wayland_host.h"
#include "input/keys.h"

namespace zv {

namespace {

void send(const WindowEvent& event) { handle_window_event(window_host.window, event); }

void send_kind(int32_t kind) {
  WindowEvent event{};
  event.kind = kind;
  send(event);
}

bool on_window(const WaylandHost& h) { return h.window.surface && h.pointer_surface == h.window.surface; }

void on_key(void*, const X11Key& key, bool down) {
  WaylandHost& h = wayland_host();
  const X11KeyEvents events = x11_key_event(&h.keyboard, key, down);
  if (!events.valid) return;
  send(events.key);
  if (events.has_character) send(events.character);
}

// The keyboard's focus is the window's activation, as on X.
void on_focus(void*, bool gained) {
  WaylandHost& h = wayland_host();
  if (!gained) x11_clear_keyboard(&h.keyboard);
  if (gained == h.activated) return;
  h.activated = gained;
  WindowEvent event{};
  event.kind = WE_ACTIVATE;
  event.activate = ActivateEventData{gained, false};
  send(event);
}

void on_pointer_enter(void*, wl_surface* surface, bool entered) {
  WaylandHost& h = wayland_host();
  const bool was_on_window = on_window(h);
  h.pointer_surface = entered ? surface : nullptr;
  if (was_on_window && !on_window(h) && h.leave_requested) {
    h.leave_requested = false;
    send_kind(WE_POINTER_LEAVE);
  }
  if (on_window(h) && !host_cursor_shown()) window_system()->show_cursor(window_host.window);
}

// Positions are the surface's: they serve as the screen's too, from a fixed origin.
void on_motion(void*, int32_t x, int32_t y) {
  WaylandHost& h = wayland_host();
  if (!on_window(h)) return;
  WindowEvent event{};
  event.kind = WE_POINTER_MOVE;
  event.pointer = PointerEventData{.x = 0, .y = 0, .screen_x = x, .screen_y = y, .screen_known = true};
  wayland_picture_point(h.picture, x, y, &event.pointer.x, &event.pointer.y);
  send(event);
}

void on_button(void*, uint32_t bit, bool down) {
  if (!on_window(wayland_host()) && !wayland_host().captured) return;
  WindowEvent event{};
  event.kind = down ? WE_BUTTON_DOWN : WE_BUTTON_UP;
  event.button = ButtonEventData{static_cast<int32_t>(bit)};
  send(event);
}

void on_wheel(void*, int32_t step, bool horizontal) {
  if (!on_window(wayland_host())) return;
  WindowEvent event{};
  event.kind = horizontal ? WE_HWHEEL : WE_WHEEL;
  event.wheel = WheelEventData{step};
  send(event);
}

int64_t now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

WaylandInputSink wayland_event_sink() {
  return WaylandInputSink{on_key, on_focus, on_pointer_enter, on_motion, on_button, on_wheel, nullptr};
}

void wayland_pump_events() {
  WaylandHost& h = wayland_host();
  if (!h.connection.display) return;
  if (!h.lost && !wayland_pump(&h.connection, 0)) h.lost = true;
  if (h.lost) {
    // Nothing will ever arrive again: every wait of the program for a key ends as it
    // would on the close button.
    if (!key_waiting()) send_kind(WE_CLOSE);
    return;
  }
  wayland_input_repeat(&h.input, now_ms());
  if (h.title_changed.exchange(false)) {
    std::lock_guard<std::mutex> hold(h.title_mutex);
    wayland_window_set_title(&h.window, h.title);
  }
  if (h.window.close_requested) {
    h.window.close_requested = false;
    send_kind(WE_CLOSE);
  }
}

}  // namespace zv
