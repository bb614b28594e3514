// Window messages of user32 in the host's terms: the translation of one message into a
// typed window event, apart from the calls that gather what it needs, so it is tested
// with recorded messages.
#pragma once

#include <cstdint>

#include "display/host/window_events.h"

namespace zv {

// What a message's translation needs besides the message itself.
struct Win32MessageContext {
  int32_t os_version;            // major * 256 + minor: older systems lack some messages
  uint32_t mouse_enter_message;  // the registered mouse-enter message
  const uint8_t* keyboard;       // key messages: the keyboard state, by virtual key (bit 7 down)
  uint8_t typed;                 // key messages: the one character the key types, else 0
  int32_t cursor_x;              // mouse moves: the cursor on the screen
  int32_t cursor_y;
  bool cursor_known;
};

// WE_NONE for messages the host leaves to the default window procedure.
WindowEvent win32_window_event(uint32_t message, uint64_t wparam, int64_t lparam, const Win32MessageContext& context);

}  // namespace zv
