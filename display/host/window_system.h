// What the window host asks of a window system: one table per binding (Win32, X11, and a
// test's fake), filled with designated initializers and installed before host_open.
#pragma once

#include <cstdint>

namespace zv {

struct WindowHost;

struct ScreenRect {
  int32_t left;
  int32_t top;
  int32_t right;  // exclusive
  int32_t bottom;  // exclusive
};

inline bool rect_contains(const ScreenRect& rect, int32_t x, int32_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Entries marked optional may be null; every other entry must be filled.
struct WindowSystem {
  // Monitors and the system
  int32_t (*os_version)();                     // optional: major * 256 + minor, for the record
  void* (*monitor_from_cursor)();              // optional: nearest monitor of the cursor position
  void* (*monitor_from_window)(void* window);  // optional: nearest monitor of the window
  int32_t (*screensaver_active)();
  void (*set_screensaver_active)(int32_t active);
  // Optional: a system with window classes fills the rest of host->window_class
  // (procedure, instance, icon, cursor) and registers it, and unregisters it at the close.
  void (*register_class)(WindowHost* host);
  void (*unregister_class)(WindowHost* host);

  // The pointer
  bool (*pointer_in_client)(void* window);  // the pointer lies over the window's client area now
  // The next time the pointer leaves the window, the binding sends WE_POINTER_LEAVE once.
  void (*track_pointer_leave)(void* window);
  void (*cancel_pointer_leave)(void* window);  // optional: the host no longer waits for it
  void (*set_cursor_pos)(int32_t x, int32_t y);  // screen coordinates
  void (*client_to_screen)(void* window, int32_t* x, int32_t* y);
  // Makes a change of host_state.cursor_visible take effect (host_cursor_shown says what shows).
  void (*show_cursor)(void* window);
  void (*clip_cursor)(const ScreenRect* rect);  // null releases the clip
  bool (*client_rect_on_screen)(void* window, ScreenRect* rect);
  void (*capture_mouse)(void* window);
  void (*release_capture)();
  bool (*has_capture)(void* window);

  // The window
  bool (*window_rect)(void* window, ScreenRect* rect);
  void (*set_window_text)(void* window, const char* text);
  // Moves without resizing or changing the Z order, without waiting for the window's thread.
  void (*move_window)(void* window, int32_t x, int32_t y);

  // The keyboard, for the drivers' key polling: key_state[scan code] = 1 while a key of
  // that scan code is down, 0 while none is (scan codes the binding does not know may stay).
  void (*held_keys)(uint8_t key_state[128]);
};

// The table in use; null until a binding or a test installs one.
const WindowSystem* window_system();
void set_window_system(const WindowSystem* system);

}  // namespace zv
