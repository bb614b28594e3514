/*
 * Turns one user32 window message, with context gathered beforehand, into a typed WindowEvent. Key
 * messages get virtual key, scan code, extended and system flags, held modifiers and repeat count
 * from wparam and lparam; character, mouse, wheel, activation and window messages get their own
 * payloads. Extra buttons and wheels on versions at or below the thresholds, characters above 255,
 * size changes other than maximising, and messages not matched give the empty event. The
 * mouse-enter message is compared at run time because it is registered, not constant.
 */
#include "display/host/win32/win32_events.h"

#include <windows.h>

#include "display/host/window_host.h"

namespace zv {

namespace {

// The wheel arrived with 4.10, extra buttons and the horizontal wheel with 5.0.
constexpr int32_t LAST_VERSION_WITHOUT_WHEEL = 0x0409;
constexpr int32_t LAST_VERSION_WITHOUT_EXTRAS = 0x04FF;

bool down(const uint8_t* keyboard, uint32_t virtual_key) { return (keyboard[virtual_key] & 0x80) != 0; }

// The generic and left keys both count as the left modifier, and the right keys count separately;
// Shift folds all three into one flag. A null keyboard gives no modifiers.
uint32_t held_modifiers(const uint8_t* keyboard) {
  if (!keyboard) return 0;
  uint32_t held = 0;
  if (down(keyboard, VK_SHIFT) || down(keyboard, VK_LSHIFT) || down(keyboard, VK_RSHIFT)) held |= KEYMOD_SHIFT;
  if (down(keyboard, VK_CONTROL) || down(keyboard, VK_LCONTROL)) held |= KEYMOD_CTRL;
  if (down(keyboard, VK_RCONTROL)) held |= KEYMOD_RIGHT_CTRL;
  if (down(keyboard, VK_MENU) || down(keyboard, VK_LMENU)) held |= KEYMOD_ALT;
  if (down(keyboard, VK_RMENU)) held |= KEYMOD_RIGHT_ALT;
  return held;
}

// lparam: repeat count 0-15, scan code 16-23, extended 24, previous state 30.
WindowEvent key(uint32_t message, uint64_t wparam, int64_t lparam, const Win32MessageContext& context) {
  const uint64_t bits = static_cast<uint64_t>(lparam);
  const bool was_down = (bits >> 30) & 1;
  // Bit 30 set means the key was already down, so a second down message becomes a repeat. Example:
  // lparam 0x401D0001 has bit 30 set, scan code 0x1D and repeat 1, giving WE_KEY_REPEAT.
  // WM_SYSKEYDOWN takes the same choice; WM_SYSKEYUP is not routed here.
  WindowEvent event = window_event(message == WM_KEYUP ? WE_KEY_UP : was_down ? WE_KEY_REPEAT : WE_KEY_DOWN);
  event.key = KeyEventData{
      .virtual_key = static_cast<uint32_t>(wparam & 0xFFFF),
      .scancode = static_cast<uint32_t>((bits >> 16) & 0xFF),
      .extended = ((bits >> 24) & 1) != 0,
      .system = message == WM_SYSKEYDOWN,
      .modifiers = held_modifiers(context.keyboard),
      .repeat = static_cast<int32_t>(bits & 0xFFFF),
      .character = context.typed,
  };
  return event;
}

// Any message outside left, right and middle is taken as an X button. The high word of wparam
// tells them apart: XBUTTON2 gives BUTTON_EXTRA2, anything else BUTTON_EXTRA1.
int32_t button_bit(uint32_t message, uint64_t wparam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
      return BUTTON_LEFT;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
      return BUTTON_RIGHT;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
      return BUTTON_MIDDLE;
    default:
      return ((wparam >> 16) & 0xFFFF) == XBUTTON2 ? BUTTON_EXTRA2 : BUTTON_EXTRA1;
  }
}

WindowEvent button(int32_t kind, uint32_t message, uint64_t wparam, const Win32MessageContext& context) {
  const int32_t bit = button_bit(message, wparam);
  // X buttons on versions up to LAST_VERSION_WITHOUT_EXTRAS give the empty event.
  if ((bit == BUTTON_EXTRA1 || bit == BUTTON_EXTRA2) && context.os_version <= LAST_VERSION_WITHOUT_EXTRAS) return {};
  WindowEvent event = window_event(kind);
  event.button = ButtonEventData{bit};
  return event;
}

// wparam's high word holds the distance; read as a signed 32-bit value its sign is the direction.
WindowEvent wheel(int32_t kind, uint64_t wparam) {
  WindowEvent event = window_event(kind);
  // Only a positive value counts as forward. Example: 0xFF880000 read as int32 is negative and
  // gives -1, while 0x00780000 gives +1.
  event.wheel = WheelEventData{static_cast<int32_t>(static_cast<uint32_t>(wparam)) > 0 ? 1 : -1};
  return event;
}

}  // namespace

WindowEvent win32_window_event(uint32_t message, uint64_t wparam, int64_t lparam, const Win32MessageContext& context) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
      return key(message, wparam, lparam, context);
    case WM_CHAR: {
      // The repeat count is lparam's low word.
      if (wparam > 255) return {};
      WindowEvent event = window_event(WE_CHARACTER);
      event.character = CharacterEventData{static_cast<uint32_t>(wparam),
                                           static_cast<int32_t>(static_cast<uint64_t>(lparam) & 0xFFFF)};
      return event;
    }
    case WM_MOUSEMOVE: {
      // Client coordinates in the low and high words, taken as unsigned.
      const uint64_t position = static_cast<uint64_t>(lparam);
      WindowEvent event = window_event(WE_POINTER_MOVE);
      // Because the words are taken unsigned, a position left of or above the client area arrives
      // as a large value: -1 becomes 65535.
      event.pointer = PointerEventData{static_cast<int32_t>(position & 0xFFFF),
                                       static_cast<int32_t>((position >> 16) & 0xFFFF), context.cursor_x,
                                       context.cursor_y, context.cursor_known};
      return event;
    }
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_XBUTTONDOWN:
      return button(WE_BUTTON_DOWN, message, wparam, context);
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: case WM_XBUTTONDBLCLK:
      return button(WE_BUTTON_DOUBLE, message, wparam, context);
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: case WM_XBUTTONUP:
      return button(WE_BUTTON_UP, message, wparam, context);
    case WM_MOUSEWHEEL:
      if (context.os_version <= LAST_VERSION_WITHOUT_WHEEL) return {};
      return wheel(WE_WHEEL, wparam);
    case WM_MOUSEHWHEEL:
      if (context.os_version <= LAST_VERSION_WITHOUT_EXTRAS) return {};
      return wheel(WE_HWHEEL, wparam);
    case WM_MOUSELEAVE:
      return window_event(WE_POINTER_LEAVE);
    case WM_ACTIVATE: {
      WindowEvent event = window_event(WE_ACTIVATE);
      // The window counts as active unless the low word is WA_INACTIVE. A nonzero high word, which
      // user32 sets while the window is minimised, fills the second field.
      event.activate = ActivateEventData{(wparam & 0xFFFF) != WA_INACTIVE, ((wparam >> 16) & 0xFFFF) != 0};
      return event;
    }
    case WM_CLOSE:
      return window_event(WE_CLOSE);
    case WM_PAINT:
      return window_event(WE_PAINT);
    case WM_DISPLAYCHANGE:
      return window_event(WE_DISPLAY_CHANGE);
    case WM_MOVING:
      return window_event(WE_MOVING);
    case WM_SIZE:
      // Only maximising is reported; other size changes give the empty event.
      return wparam == SIZE_MAXIMIZED ? window_event(WE_MAXIMISED) : WindowEvent{};
    default:
      // The message != 0 test keeps an unregistered mouse-enter message (0) from matching message
      // 0.
      if (message != 0 && message == context.mouse_enter_message) return window_event(WE_POINTER_ENTER);
      return {};
  }
}

}  // namespace zv
