// The seat's keyboard and pointer, turned into what a window host handles: keys in the
// shared keys' form (repeated here at the compositor's rate), pointer positions in
// surface pixels, button bits, wheel steps, enter and leave, focus.
#pragma once

#include <cstdint>

#include "display/wayland/key_repeat.h"
#include "display/wayland/wayland_connection.h"
#include "display/wayland/wayland_keyboard.h"

struct wl_keyboard;
struct wl_pointer;
struct wl_surface;

namespace zv {

// Where the events go; entries may be null.
struct WaylandInputSink {
  void (*key)(void* context, const X11Key& key, bool down);  // a repeat comes as another down
  void (*focus)(void* context, bool gained);
  void (*pointer_enter)(void* context, wl_surface* surface, bool entered);
  void (*pointer_motion)(void* context, int32_t x, int32_t y);  // surface pixels
  void (*pointer_button)(void* context, uint32_t button_bit, bool down);  // 1, 2, 4, 8, 16
  void (*wheel)(void* context, int32_t step, bool horizontal);  // +1 away from the user / right
  void* context;
};

struct WaylandInput {
  WaylandConnection* connection;
  wl_keyboard* keyboard;
  wl_pointer* pointer;
  uint32_t pointer_serial;  // of the pointer's last enter: setting the cursor needs it
  WaylandKeyboard keys;
  KeyRepeat repeat;
  WaylandInputSink sink;
  uint32_t held[8];   // evdev codes held while we have focus, to release on leave
  int32_t held_count;
};

// Listens to the connection's seat from now on (the caller has not yet dispatched its
// capabilities, or calls wayland_input_refresh after).
bool wayland_input_open(WaylandInput* input, WaylandConnection* connection, const WaylandInputSink& sink);
void wayland_input_close(WaylandInput* input);
// Hands out the key repeats due by now_ms; returns ms until the next one, -1 for none.
int64_t wayland_input_repeat(WaylandInput* input, int64_t now_ms);

// The button bit of an evdev button code, 0 for buttons the host does not know.
uint32_t wayland_button_bit(uint32_t evdev_button);

}  // namespace zv
