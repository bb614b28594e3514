/*
 * Turns the seat's keyboard and pointer events into calls on a WaylandInputSink.
 * wayland_input_open stores the connection and sink, opens the xkb keyboard and hooks
 * seat_capabilities onto the connection. That hook creates or releases the wl_keyboard and
 * wl_pointer as the seat's capabilities change, and gives each listener this WaylandInput as its
 * data. Key presses update the held list and the KeyRepeat before wayland_key translates them, and
 * wayland_input_repeat, called by the owner with the current time, sends the repeats that have
 * fallen due. wayland_input_close unhooks the connection before releasing the devices.
 */
#include "display/wayland/wayland_input.h"

#include <linux/input-event-codes.h>
#include <time.h>
#include <wayland-client.h>

#include <iterator>

namespace zv {

namespace {

// Milliseconds on the monotonic clock, which is also the clock behind the times the caller passes
// to wayland_input_repeat, so deadlines set at a press compare correctly with later calls.
// Example: 2 s and 5,000,000 ns give 2005.
int64_t now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

WaylandInput* input_of(void* data) { return static_cast<WaylandInput*>(data); }

// The code is translated with the keymap and modifiers of the moment; a sink without a key entry
// drops it.
void send_key(WaylandInput* in, uint32_t code, bool down) {
  if (in->sink.key) in->sink.key(in->sink.context, wayland_key(in->keys, code), down);
}

// Removes one occurrence by moving the last entry into its slot, so order is not kept; a code that
// is not held leaves the list as it was.
void forget_held(WaylandInput* in, uint32_t code) {
  for (int32_t i = 0; i < in->held_count; ++i) {
    if (in->held[i] == code) {
      in->held[i] = in->held[--in->held_count];
      return;
    }
  }
}

// ---- keyboard ----

void keyboard_keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  // The loader takes the descriptor and closes it whether or not the keymap loads.
  wayland_keyboard_load_keymap_fd(&input_of(data)->keys, format, fd, size);
}

void keyboard_enter(void* data, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {
  WaylandInput* in = input_of(data);
  if (in->sink.focus) in->sink.focus(in->sink.context, true);
}

void keyboard_leave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
  WaylandInput* in = input_of(data);
  // Repeats stop first, so no repeat of a key can follow its release. The held keys are then
  // released newest first, before focus is reported lost.
  key_repeat_stop(&in->repeat);
  // The releases of keys still held go to another window: release them here.
  while (in->held_count > 0) send_key(in, in->held[--in->held_count], false);
  if (in->sink.focus) in->sink.focus(in->sink.context, false);
}

void keyboard_key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state) {
  WaylandInput* in = input_of(data);
  const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  // Forgetting first keeps each code in the list at most once, even if a press arrives twice.
  forget_held(in, code);
  if (down) {
    // When all 8 slots are full, the press is still sent and repeated, but it is not released on
    // leave.
    if (in->held_count < static_cast<int32_t>(std::size(in->held))) in->held[in->held_count++] = code;
    key_repeat_press(&in->repeat, code, wayland_key_repeats(in->keys, code), now_ms());
  } else {
    key_repeat_release(&in->repeat, code);
  }
  send_key(in, code, down);
}

// Ignored by the keyboard until a keymap has been loaded.
void keyboard_modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                        uint32_t group) {
  wayland_keyboard_modifiers(&input_of(data)->keys, depressed, latched, locked, group);
}

void keyboard_repeat_info(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
  key_repeat_info(&input_of(data)->repeat, rate, delay);
}

const wl_keyboard_listener KEYBOARD_LISTENER = {keyboard_keymap, keyboard_enter,     keyboard_leave,
                                                keyboard_key,    keyboard_modifiers, keyboard_repeat_info};

// ---- pointer ----

void pointer_enter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  WaylandInput* in = input_of(data);
  // The cursor can only be set with the serial of the latest enter.
  in->pointer_serial = serial;
  // Enter goes before motion, so the sink knows the surface when the first position arrives.
  // wl_fixed_to_int truncates the 24.8 fixed value: 10.75 gives 10.
  if (in->sink.pointer_enter) in->sink.pointer_enter(in->sink.context, surface, true);
  if (in->sink.pointer_motion) in->sink.pointer_motion(in->sink.context, wl_fixed_to_int(x), wl_fixed_to_int(y));
}

void pointer_leave(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
  WaylandInput* in = input_of(data);
  if (in->sink.pointer_enter) in->sink.pointer_enter(in->sink.context, surface, false);
}

void pointer_motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  WaylandInput* in = input_of(data);
  if (in->sink.pointer_motion) in->sink.pointer_motion(in->sink.context, wl_fixed_to_int(x), wl_fixed_to_int(y));
}

void pointer_button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
  WaylandInput* in = input_of(data);
  const uint32_t bit = wayland_button_bit(button);
  if (bit && in->sink.pointer_button) {
    in->sink.pointer_button(in->sink.context, bit, state == WL_POINTER_BUTTON_STATE_PRESSED);
  }
}

void pointer_axis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
  WaylandInput* in = input_of(data);
  if (!in->sink.wheel || value == 0) return;
  // One step per event, whatever the distance. Wayland's vertical axis grows downwards,
  // the host's wheel towards the screen's top.
  const bool horizontal = axis == WL_POINTER_AXIS_HORIZONTAL_SCROLL;
  // Example: scrolling down gives vertical +15, so (true == false) yields -1. Scrolling right
  // gives horizontal +10, so (true == true) yields +1.
  in->sink.wheel(in->sink.context, (value > 0) == horizontal ? 1 : -1, horizontal);
}

// These events have nothing to do, but each one still needs a function in the listener table.
void pointer_frame(void*, wl_pointer*) {}
void pointer_axis_source(void*, wl_pointer*, uint32_t) {}
void pointer_axis_stop(void*, wl_pointer*, uint32_t, uint32_t) {}
void pointer_axis_discrete(void*, wl_pointer*, uint32_t, int32_t) {}
void pointer_axis_value120(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener POINTER_LISTENER = {pointer_enter,       pointer_leave,     pointer_motion,
                                              pointer_button,      pointer_axis,      pointer_frame,
                                              pointer_axis_source, pointer_axis_stop, pointer_axis_discrete,
                                              pointer_axis_value120};

// Runs on every capability announcement. A device is opened only if none is held and released only
// once the seat drops it, so a repeated announcement changes nothing.
void seat_capabilities(void* data, uint32_t capabilities) {
  WaylandInput* in = input_of(data);
  wl_seat* seat = in->connection->seat;
  const bool has_keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  const bool has_pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  if (has_keyboard && !in->keyboard) {
    in->keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(in->keyboard, &KEYBOARD_LISTENER, in);
  } else if (!has_keyboard && in->keyboard) {
    wl_keyboard_release(in->keyboard);
    in->keyboard = nullptr;
  }
  if (has_pointer && !in->pointer) {
    in->pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(in->pointer, &POINTER_LISTENER, in);
  } else if (!has_pointer && in->pointer) {
    wl_pointer_release(in->pointer);
    in->pointer = nullptr;
  }
}

}  // namespace

// The bits are the sink's 1, 2, 4, 8 and 16; any other button gives 0, which pointer_button drops.
uint32_t wayland_button_bit(uint32_t evdev_button) {
  switch (evdev_button) {
    case BTN_LEFT: return 1;
    case BTN_RIGHT: return 2;
    case BTN_MIDDLE: return 4;
    case BTN_SIDE: return 8;
    case BTN_EXTRA: return 16;
    default: return 0;
  }
}

bool wayland_input_open(WaylandInput* in, WaylandConnection* c, const WaylandInputSink& sink) {
  *in = WaylandInput{};
  in->connection = c;
  in->sink = sink;
  // On failure the hooks are not installed yet, so the connection stays untouched.
  if (!wayland_keyboard_open(&in->keys)) return false;
  c->seat_capabilities = seat_capabilities;
  c->seat_context = in;
  // A seat that is already known will not announce its capabilities again, so its last
  // announcement is applied now.
  if (c->seat) seat_capabilities(in, c->seat_caps);
  return true;
}

void wayland_input_close(WaylandInput* in) {
  // A null connection means the record was never opened or is already closed, so a second close
  // does nothing.
  if (!in->connection) return;
  // The hooks are cleared first, so no capability event can reach a record that is being torn
  // down.
  in->connection->seat_capabilities = nullptr;
  in->connection->seat_context = nullptr;
  if (in->keyboard) wl_keyboard_release(in->keyboard);
  if (in->pointer) wl_pointer_release(in->pointer);
  wayland_keyboard_close(&in->keys);
  *in = WaylandInput{};
}

int64_t wayland_input_repeat(WaylandInput* in, int64_t now) {
  // Each due repeat is sent as another down of the repeating key.
  for (int32_t n = key_repeat_due(&in->repeat, now); n > 0; --n) send_key(in, in->repeat.key, true);
  return key_repeat_wait(in->repeat, now);
}

}  // namespace zv
