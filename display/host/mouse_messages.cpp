// Pointer events: the host's mouse state, capture, leave tracking and mouse events.
#include "display/host/window_host.h"
#include "display/host/window_procedure.h"
#include "display/host/window_system.h"

namespace zv {

namespace {

bool valid_button(int32_t bit) {
  return bit == BUTTON_LEFT || bit == BUTTON_RIGHT || bit == BUTTON_MIDDLE || bit == BUTTON_EXTRA1 ||
         bit == BUTTON_EXTRA2;
}

// Posts only events that were given a kind (0 stays unposted) and always returns true, which the
// pointer handlers pass back as their result.
bool post_then_default(const InputEvent& event) {
  if (event.kind != 0) post_event(event);
  return true;
}

// A move is posted only when the window is active and the screen cursor moved since the last known
// position. The first known position gives no delta, because last_cursor_x starts as
// LAST_CURSOR_NONE. Example: last 100,50 and now 103,48 give data[2],data[3] = 3,-2.
bool pointer_move(void* window, const PointerEventData& pointer) {
  host_state.mouse_x = pointer.x;
  host_state.mouse_y = pointer.y;
  InputEvent event{0, {pointer.x, pointer.y, 0, 0}};
  if (pointer.screen_known) {
    if (host_state.last_cursor_x != LAST_CURSOR_NONE) {
      event.data[2] = pointer.screen_x - host_state.last_cursor_x;
      event.data[3] = pointer.screen_y - host_state.last_cursor_y;
    }
    host_state.last_cursor_x = pointer.screen_x;
    host_state.last_cursor_y = pointer.screen_y;
  }
  if ((event.data[2] != 0 || event.data[3] != 0) && window_host.active) event.kind = EV_MOUSE_MOVE;
  // mouse_enter_check may turn the event into EV_MOUSE_ENTER, which still carries the client
  // position and any deltas.
  mouse_enter_check(window, &event.kind);
  return post_then_default(event);
}

// Capture is taken on every press but released only when the last held button goes up and the
// window still has it. So with left and right held, releasing left keeps the capture.
bool button(void* window, const WindowEvent& event, const WindowSystem* ws) {
  const int32_t bit = event.button.bit;
  // Bits other than the five known buttons are ignored and nothing is posted.
  if (!valid_button(bit)) return true;
  InputEvent posted{0, {bit, 0, 0, 0}};
  if (event.kind == WE_BUTTON_UP) {
    host_state.buttons &= ~bit;
    if (host_state.buttons == 0 && ws->has_capture(window)) ws->release_capture();
    posted.kind = EV_BUTTON_UP;
  } else {
    ws->capture_mouse(window);
    host_state.buttons |= bit;
    posted.kind = event.kind == WE_BUTTON_DOUBLE ? EV_DOUBLE_CLICK : EV_BUTTON_DOWN;
  }
  return post_then_default(posted);
}

// One step per event, whatever distance it reports.
bool wheel(const WindowEvent& event) {
  // Each event moves its position by exactly one: deltas of +120 and +360 both add 1. The vertical
  // and horizontal positions count separately.
  const bool horizontal = event.kind == WE_HWHEEL;
  int32_t& position = horizontal ? host_state.hwheel : host_state.wheel;
  position += event.wheel.delta > 0 ? 1 : -1;
  return post_then_default(InputEvent{horizontal ? EV_HWHEEL : EV_WHEEL, {position, 0, 0, 0}});
}

}  // namespace

// mouse_tracked stays set until a leave event clears it. So only the first call after a leave asks
// for leave tracking, turns kind into EV_MOUSE_ENTER and applies the cursor clip again.
void mouse_enter_check(void* window, int32_t* kind) {
  if (host_state.mouse_tracked || !window_host.active) return;
  if (const WindowSystem* ws = window_system()) ws->track_pointer_leave(window);
  host_state.mouse_tracked = 1;
  *kind = EV_MOUSE_ENTER;
  if (window_host.mouse_clip) clip_cursor();
}

// The cursor counts as shown unless it is inside the client area while hidden.
bool host_cursor_shown() { return !(host_state.cursor_in_client && !host_state.cursor_visible); }

bool handle_pointer_event(void* window, const WindowEvent& event) {
  const WindowSystem* ws = window_system();
  if (!ws) return true;
  switch (event.kind) {
    case WE_POINTER_MOVE:
      return pointer_move(window, event.pointer);
    case WE_BUTTON_DOWN:
    case WE_BUTTON_DOUBLE:
    case WE_BUTTON_UP:
      return button(window, event, ws);
    case WE_WHEEL:
    case WE_HWHEEL:
      return wheel(event);
    // Clearing mouse_tracked lets the next move or enter report an entry again. Unlike moves,
    // buttons and wheel, leave and enter return false.
    case WE_POINTER_LEAVE:
      if (!window_host.active) return true;
      post_event(InputEvent{EV_MOUSE_LEAVE, {}});
      host_state.mouse_tracked = 0;
      return false;
    case WE_POINTER_ENTER: {
      int32_t kind = 0;
      mouse_enter_check(window, &kind);
      if (kind != 0) post_event(InputEvent{kind, {}});
      return false;
    }
    default:
      return true;
  }
}

}  // namespace zv
