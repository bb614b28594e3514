// The events a window system's binding hands to the window host, in the host's own terms.
//
// How a binding (one per windowing layer) uses this header:
//  1. It fills one WindowSystem table (window_system.h) with what the host asks of the
//     window system, and installs it with set_window_system before host_open.
//  2. Its message pump turns each event of its own into one WindowEvent (or none):
//     keys by virtual key (runtime/keys/virtual_keys.h), PC scan code and extended
//     flag, with the held modifiers and the character the key types in code page 1252
//     already worked out; pointer positions in picture coordinates; wheel steps by sign.
//  3. It calls handle_window_event (window_procedure.h) with its window handle and runs
//     its system's default handling of the original event when the result asks for it.
//  4. After track_pointer_leave it sends WE_POINTER_LEAVE once, when the pointer leaves;
//     it shows the pointer over the picture as host_cursor_shown says.
// The X11 binding (x11/x11_events.cpp) and the Win32 one (win32/win32_events.cpp) are
// examples, each with a table test of recorded events.
// Nothing here depends on one window system; what only one system needs (message
// numbers, packed parameters, its version, timers) stays in its binding.
#pragma once

#include <cstdint>

namespace zv {

enum WindowEventKind : int32_t {
  WE_NONE = 0,
  WE_KEY_DOWN,       // key
  WE_KEY_REPEAT,     // key: a press of a key that is already down
  WE_KEY_UP,         // key
  WE_CHARACTER,      // character
  WE_POINTER_MOVE,   // pointer
  WE_BUTTON_DOWN,    // button
  WE_BUTTON_DOUBLE,  // button: the second press of a double click
  WE_BUTTON_UP,      // button
  WE_WHEEL,          // wheel: positive away from the user
  WE_HWHEEL,         // wheel: positive to the right
  WE_POINTER_ENTER,  // the pointer came over the window
  WE_POINTER_LEAVE,  // the pointer left the window (after track_pointer_leave asked)
  WE_ACTIVATE,       // activation: gained or lost, or minimised
  WE_CLOSE,          // the user asks to close the window
  WE_PAINT,          // the window must be drawn again
  WE_DISPLAY_CHANGE, // the display's mode changed
  WE_MOVING,         // the user is moving the window
  WE_MAXIMISED,      // the user maximised the window
};

// Held modifier keys as a key event sees them (either side counts for the plain bits).
constexpr uint32_t KEYMOD_SHIFT = 0x01;
constexpr uint32_t KEYMOD_CTRL = 0x02;
constexpr uint32_t KEYMOD_RIGHT_CTRL = 0x04;
constexpr uint32_t KEYMOD_ALT = 0x08;
constexpr uint32_t KEYMOD_RIGHT_ALT = 0x10;

struct KeyEventData {
  uint32_t virtual_key;  // VKEY_* or the key's letter or digit
  uint32_t scancode;     // PC set-1 scan code without the E0 prefix
  bool extended;         // the key comes with the E0 prefix
  // A menu key: pressed while Alt is held without Ctrl, Alt itself, or F10.
  bool system;
  uint32_t modifiers;    // KEYMOD_* held as the key went down or up
  int32_t repeat;        // presses this event stands for (the system may merge auto-repeats)
  uint8_t character;     // what the key types with the held modifiers, code page 1252; 0 none
};

struct CharacterEventData {
  uint32_t character;  // code page 1252; above 255 is ignored
  int32_t repeat;
};

struct PointerEventData {
  int32_t x;  // picture coordinates
  int32_t y;
  // The pointer on the screen (a window system without screen coordinates may give any
  // fixed origin): only the difference from the last move counts. Ignored when !screen_known.
  int32_t screen_x;
  int32_t screen_y;
  bool screen_known;
};

struct ButtonEventData {
  int32_t bit;  // BUTTON_* of window_host.h
};

struct WheelEventData {
  int32_t delta;  // sign only: one step per event whatever the distance
};

struct ActivateEventData {
  bool active;     // the window became the active one (false: another one did)
  bool minimised;  // the window is minimised
};

struct WindowEvent {
  int32_t kind;  // WindowEventKind
  union {
    KeyEventData key;
    CharacterEventData character;
    PointerEventData pointer;
    ButtonEventData button;
    WheelEventData wheel;
    ActivateEventData activate;
  };
};

// An event of `kind` with its data zeroed, for the caller to fill in.
inline WindowEvent window_event(int32_t kind) {
  WindowEvent event{};
  event.kind = kind;
  return event;
}

}  // namespace zv
