// The event ring of the open screen: what the window host posts (keys, pointer, focus,
// close) and a program reads back in order.
#pragma once

#include <cstdint>

#include "gfx/core/graphics_state.h"

namespace zv {

// One entry of the event ring: five words, the first is the kind.
struct InputEvent {
  int32_t kind;
  int32_t data[4];
};
static_assert(sizeof(InputEvent) == INPUT_EVENT_BYTES);

// Event kinds of the GraphicsState event ring (word 1 of an InputEvent).
constexpr int32_t EV_KEY_DOWN = 1;
constexpr int32_t EV_KEY_UP = 2;
constexpr int32_t EV_KEY_REPEAT = 3;
constexpr int32_t EV_MOUSE_MOVE = 4;
constexpr int32_t EV_BUTTON_DOWN = 5;
constexpr int32_t EV_BUTTON_UP = 6;
constexpr int32_t EV_DOUBLE_CLICK = 7;
constexpr int32_t EV_WHEEL = 8;
constexpr int32_t EV_MOUSE_ENTER = 9;
constexpr int32_t EV_MOUSE_LEAVE = 10;
constexpr int32_t EV_FOCUS_GAINED = 11;
constexpr int32_t EV_FOCUS_LOST = 12;
constexpr int32_t EV_CLOSE = 13;
constexpr int32_t EV_HWHEEL = 14;

// Appends one event to the GraphicsState event ring; a full ring drops its oldest entry.
void post_event(const InputEvent& event);
// Reads the oldest unread event; false when the ring is empty.
bool read_event(InputEvent* event);

}  // namespace zv
