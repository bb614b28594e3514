// The window procedure of the host's windows: the rules that turn typed window events
// into key codes, key states, the host's mouse state and the event ring's events.
#pragma once

#include "display/host/window_events.h"

namespace zv {

// Handles one event of the window `window`. True when the binding should also run its
// window system's default handling of the event it translated.
bool handle_window_event(void* window, const WindowEvent& event);

// Whether the pointer is shown over the window's picture now: not while it is hidden
// through place_mouse and lies over the window.
bool host_cursor_shown();

// Parts of the procedure (window_procedure.cpp dispatches).
bool handle_key_event(const WindowEvent& event);
bool handle_character_event(const WindowEvent& event);
bool handle_pointer_event(void* window, const WindowEvent& event);
// Starts leave tracking on the first sign of the pointer; may turn `kind` into EV_MOUSE_ENTER.
void mouse_enter_check(void* window, int32_t* kind);

}  // namespace zv
