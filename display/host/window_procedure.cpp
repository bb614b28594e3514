// Dispatch of window events, and the focus and window events themselves.
#include <cstring>

#include "display/host/window_host.h"
#include "display/host/window_procedure.h"
#include "display/host/window_system.h"
#include "input/keys.h"
#include "runtime/keys/virtual_keys.h"
#include "gfx/core/screen_access.h"

namespace zv {

namespace {

// Gaining or losing activation forgets held keys and buttons and redraws everything.
bool activate(void* window, const ActivateEventData& change, const WindowSystem* ws) {
  // Active only when the window was gained and is not minimised, so activating a minimised window
  // counts as inactive.
  window_host.active = (!change.minimised && change.active) ? 1 : 0;
  // Clears the polled key table so that no key stays down across the change; this is skipped
  // without a screen or a key table.
  if (GraphicsState* gs = current_screen; gs && gs->key_state) std::memset(gs->key_state, 0, 128);
  host_state.buttons = 0;
  mark_all_rows_dirty();
  // A pending leave is settled at once: the program gets its leave event, and the binding stops
  // waiting.
  if (!window_host.active && host_state.mouse_tracked) {
    post_event(InputEvent{EV_MOUSE_LEAVE, {}});
    host_state.mouse_tracked = 0;
    if (ws->cancel_pointer_leave) ws->cancel_pointer_leave(window);
  }
  // Focus events are posted in every case except a minimised window that becomes active.
  if (!change.active || !change.minimised) {
    post_event(InputEvent{window_host.active ? EV_FOCUS_GAINED : EV_FOCUS_LOST, {}});
  }
  // If the pointer is already over the window on activation, mouse_enter_check may start tracking
  // and report an enter. Otherwise a clipping host clips the cursor on gaining and releases it on
  // losing.
  if (window_host.active && host_state.cursor_in_client) {
    int32_t kind = 0;
    mouse_enter_check(window, &kind);
    if (kind != 0) post_event(InputEvent{kind, {}});
  } else if (window_host.mouse_clip) {
    if (window_host.active) {
      clip_cursor();
    } else {
      release_cursor_clip();
    }
  }
  return false;
}

// The window stays open: closing is the program's decision.
bool close_request() {
  post_key(KEY_CLOSE);
  post_event(InputEvent{EV_CLOSE, {}});
  return false;
}

bool display_change() {
  if (window_host.driver_paint_hook) window_host.driver_paint_hook();
  GraphicsState* gs = current_screen;
  // Marks every row of the current screen dirty so the next update resends the whole picture.
  if (gs && gs->dirty && gs->height > 0) std::memset(gs->dirty, 1, static_cast<size_t>(gs->height));
  // Lets the system's default handling run as well.
  return true;
}

bool key(const WindowEvent& event) {
  if (!event.key.system) return handle_key_event(event);
  // The system keys of an inactive window are left to the default handling.
  if (!window_host.active) return true;
  // A system Return, pressed or repeated, toggles between window and full screen, and the default
  // handling is skipped.
  if (event.key.virtual_key == VKEY_RETURN && event.kind != WE_KEY_UP) {
    switch_display();
    return false;
  }
  return handle_key_event(event);
}

}  // namespace

bool handle_window_event(void* window, const WindowEvent& event) {
  const WindowSystem* ws = window_system();
  if (!ws) return true;
  // Refreshed before every event, so each handler sees where the pointer is now.
  host_state.cursor_in_client = ws->pointer_in_client(window);
  switch (event.kind) {
    case WE_KEY_DOWN:
    case WE_KEY_REPEAT:
    case WE_KEY_UP:
      return key(event);
    case WE_CHARACTER:
      return handle_character_event(event);
    case WE_POINTER_MOVE:
    case WE_BUTTON_DOWN:
    case WE_BUTTON_DOUBLE:
    case WE_BUTTON_UP:
    case WE_WHEEL:
    case WE_HWHEEL:
    case WE_POINTER_LEAVE:
    case WE_POINTER_ENTER:
      return handle_pointer_event(window, event);
    case WE_ACTIVATE:
      return activate(window, event.activate, ws);
    case WE_CLOSE:
      return close_request();
    case WE_PAINT:
      if (window_host.driver_paint_hook) window_host.driver_paint_hook();
      return true;
    case WE_DISPLAY_CHANGE:
      return display_change();
    case WE_MOVING:
      // The clip would hold the cursor at the old place; the flag stays for the next activation.
      if (window_host.mouse_clip) release_cursor_clip();
      return true;
    case WE_MAXIMISED:
      // Maximising an active window runs the window/full-screen switch instead of the default
      // maximise.
      if (!window_host.active) return true;
      switch_display();
      return false;
    default:
      return true;
  }
}

}  // namespace zv
