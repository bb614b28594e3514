#include "display/wayland/wayland_driver.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "display/blit/blit.h"
#include "display/host/key_polling.h"
#include "display/host/window_host.h"
#include "display/wayland/wayland_host.h"
#include "platform/platform.h"
#include "gfx/core/screen_access.h"

namespace zv {

namespace {

WaylandHost host;
std::atomic<bool> thread_alive{false};

// XRGB8888 in memory order B, G, R, X: a 32-bit pixel with red the highest field.
constexpr int32_t SURFACE_TYPE = 32, RED_LOW = 0;

// The window is shown at its final size before the program first asks for the pointer:
// the compositor says where the pointer is when the window appears under it, and a first
// position that came only later would look like a move (X11 asks the server instead).
void show_before_first_look(const GraphicsState& gs) {
  constexpr int32_t SETTLE_MS = 300, STEP_MS = 20;
  int32_t shown_size = -1;
  for (int32_t waited = 0; waited < SETTLE_MS; waited += STEP_MS) {
    if (wayland_window_wants_frame(host.window)) {
      if (shown_size == host.window.resized) break;  // shown at the size the compositor chose
      shown_size = host.window.resized;
      wayland_picture_update(&host.picture, &host.window, gs);
      if (wayland_window_wants_frame(host.window)) break;  // nothing could be shown
    }
    if (!wayland_pump(&host.connection, STEP_MS)) break;
  }
}

int32_t open_hook() {
  GraphicsState* gs = current_screen;
  if (!gs) return -1;
  const bool fullscreen = window_host.flags & SCREEN_FULLSCREEN;
  // Full screen where the compositor puts it: on its current output, where the user is.
  if (!wayland_window_open(&host.window, &host.connection, window_host.title, window_host.width, window_host.height,
                           fullscreen, nullptr)) {
    return -1;
  }
  window_host.window = &host.window;
  wayland_window_inhibit_idle(&host.window, host.inhibit_idle);
  window_host.blit = choose_blitter(SURFACE_TYPE, RED_LOW);
  if (!window_host.blit || !wayland_picture_open(&host.picture, *gs, choose_span_blitter(SURFACE_TYPE, RED_LOW))) {
    return -1;
  }
  host.covered_outputs = -1;
  host.covered_for = nullptr;
  mark_all_rows_dirty();
  show_before_first_look(*gs);
  mark_all_rows_dirty();
  return 0;
}

void close_hook() {
  wayland_picture_close(&host.picture);
  wayland_window_close(&host.window);
  host.pointer_surface = nullptr;
  window_host.window = nullptr;
  window_host.blit = nullptr;
}

void paint_hook() {
  for (ShmBuffer& b : host.window.buffers) stale_all(&b.stale, b.width, b.height);
}

// Every other output black while the picture fills one; again when outputs come or go.
void follow_outputs() {
  WaylandWindow& w = host.window;
  if (!(window_host.flags & SCREEN_FULLSCREEN) || !w.fullscreen || !w.output) {
    if (w.cover_count > 0) wayland_window_uncover(&w);
    return;
  }
  if (host.covered_outputs == host.connection.outputs_changed && host.covered_for == w.output) return;
  wayland_window_cover_outputs(&w, wayland_output_of(host.connection, w.output));
  host.covered_outputs = host.connection.outputs_changed;
  host.covered_for = w.output;
}

void update(GraphicsState* gs) {
  const int32_t repeat = std::max(gs->scanline_size, 1);
  if (!host.lost && host.window.connection) {
    // Palette pixels are converted with the colours of the moment, so all rows must go again.
    if (window_host.palette_dirty) {
      mark_all_rows_dirty();
      window_host.palette_dirty = 0;
    }
    follow_outputs();
    if (wayland_picture_update(&host.picture, &host.window, *gs) > 0) host_picture_shown();
  }
  if (gs->dirty) std::memset(gs->dirty, 0, static_cast<size_t>(gs->height) * repeat);
  poll_key_state();
}

void thread_main(platform::Event* start_event) {
  thread_alive.store(true);
  host_window_thread(start_event, update, wayland_pump_events);
  thread_alive.store(false);
}

int32_t open_display(const char* title, int32_t width, int32_t height, int32_t depth, int32_t refresh_rate,
                     int32_t flags) {
  window_host = WindowHost{};
  if (flags & (SCREEN_OPENGL | SCREEN_SHAPED_WINDOW)) return -1;
  if (width <= 0 || height <= 0 || !wayland_session()) return -1;
  wayland_host_reset();
  if (!wayland_connect(&host.connection, nullptr)) return -1;
  if (!wayland_input_open(&host.input, &host.connection, wayland_event_sink())) return -1;
  host.activated = true;
  window_host.driver_open_hook = open_hook;
  window_host.driver_close_hook = close_hook;
  window_host.driver_paint_hook = paint_hook;
  window_host.window_thread_main = thread_main;
  set_window_system(wayland_window_system());
  return host_open(title, width, height, std::max(depth, 8), refresh_rate, flags);
}

// A window thread that did not end in time still uses the connection, so it stays open.
void close_display() {
  host_close();
  if (thread_alive.load()) return;
  wayland_input_close(&host.input);
  wayland_disconnect(&host.connection);
  wayland_host_reset();
}

}  // namespace

WaylandHost& wayland_host() { return host; }

void wayland_host_reset() {
  host.connection = WaylandConnection{};
  host.input = WaylandInput{};
  host.window = WaylandWindow{};
  host.picture = WaylandPicture{};
  host.keyboard = X11KeyboardState{};
  host.pointer_surface = nullptr;
  host.leave_requested = host.captured = host.inhibit_idle = host.lost = host.activated = false;
  host.covered_outputs = -1;
  host.covered_for = nullptr;
  host.title[0] = 0;
  host.title_changed = false;
}

bool wayland_session() {
  const char* name = platform::get_env("WAYLAND_DISPLAY");
  return name && *name;
}

const DisplayDriver wayland_driver = {
    .driver_name = "Wayland",
    .open_display = open_display,
    .close_display = close_display,
    .lock = host_lock,
    .unlock = host_unlock,
    .set_palette_entry = host_set_palette_entry,
    .wait_vblank = host_wait_vblank,
    .query_mouse = host_query_mouse,
    .place_mouse = host_place_mouse,
    .set_title = host_set_title,
    .move_window = host_move_window,
    .list_modes = nullptr,
    .present_frame = nullptr,
    .pump_input = nullptr,
};

}  // namespace zv
