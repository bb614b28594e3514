// Recorded user32 messages in, the host's typed events out.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>

#include "display/host/win32/win32_events.h"
#include "display/host/window_host.h"
#include "support/window_event_match.h"

namespace zv::test {
namespace {

// Passed in each context as the registered enter message, which the converter turns into
// WE_POINTER_ENTER.
constexpr uint32_t ENTER_MESSAGE = 0xC123;

// Builds the expected key event; character is what the keyboard translation reports for the key, 0
// when it reports none.
WindowEvent key(int32_t kind, uint32_t vk, uint32_t scan, bool extended, bool system, uint32_t modifiers,
                int32_t repeat, uint8_t character = 0) {
  WindowEvent e = window_event(kind);
  e.key = KeyEventData{vk, scan, extended, system, modifiers, repeat, character};
  return e;
}

WindowEvent with_bit(int32_t kind, int32_t bit) {
  WindowEvent e = window_event(kind);
  e.button = ButtonEventData{bit};
  return e;
}

WindowEvent with_delta(int32_t kind, int32_t delta) {
  WindowEvent e = window_event(kind);
  e.wheel = WheelEventData{delta};
  return e;
}

WindowEvent character(uint32_t c, int32_t repeat) {
  WindowEvent e = window_event(WE_CHARACTER);
  e.character = CharacterEventData{c, repeat};
  return e;
}

// Screen position 300, 200 and the true flag match what every context below supplies, so only x
// and y vary per case.
WindowEvent pointer(int32_t x, int32_t y) {
  WindowEvent e = window_event(WE_POINTER_MOVE);
  e.pointer = PointerEventData{x, y, 300, 200, true};
  return e;
}

WindowEvent activation(bool active, bool minimised) {
  WindowEvent e = window_event(WE_ACTIVATE);
  e.activate = ActivateEventData{active, minimised};
  return e;
}

// Packs a keystroke lParam as user32 lays it out: repeat count in the low 16 bits, scan code from
// bit 16, the extended flag at bit 24 and the previous-state flag at bit 30. The cases that need
// the Alt context flag add bit 29 themselves.
LPARAM key_bits(uint32_t scan, uint32_t repeat, bool extended = false, bool was_down = false) {
  return static_cast<LPARAM>(repeat | (scan << 16) | (extended ? 1u << 24 : 0) | (was_down ? 1u << 30 : 0));
}

// held lists the keys marked down in the keyboard state, and typed is the character the context
// reports for the key. expected is the event to produce, WE_NONE when the message is left alone.
struct Case {
  const char* what;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  int32_t os_version;
  std::initializer_list<uint8_t> held;  // virtual keys down in the keyboard state
  uint8_t typed;
  WindowEvent expected;
};

// A key already down becomes a repeat carrying the whole count, and the modifier bits come from
// the held keys. System key-ups, characters above 0xFF, restored sizes and timers give WE_NONE,
// and mouse coordinates are read as unsigned words. The extra buttons, the wheel and the
// horizontal wheel need the OS version shown, and a -120 wheel step becomes -1.
TEST(Win32Events, MessagesBecomeTypedEvents) {
  const Case cases[] = {
      {"Up pressed", WM_KEYDOWN, VK_UP, key_bits(72, 1, true), 0x0A00, {}, 0,
       key(WE_KEY_DOWN, VK_UP, 72, true, false, 0, 1)},
      {"Up held: three repeats in one", WM_KEYDOWN, VK_UP, key_bits(72, 3, true, true), 0x0A00, {}, 0,
       key(WE_KEY_REPEAT, VK_UP, 72, true, false, 0, 3)},
      {"A released with its character", WM_KEYUP, 'A', key_bits(30, 1, false, true), 0x0A00, {}, 'a',
       key(WE_KEY_UP, 'A', 30, false, false, 0, 1, 'a')},
      {"Alt+X is a menu key", WM_SYSKEYDOWN, 'X', key_bits(45, 1) | (1 << 29), 0x0A00, {VK_MENU, VK_LMENU}, 'x',
       key(WE_KEY_DOWN, 'X', 45, false, true, KEYMOD_ALT, 1, 'x')},
      {"right Ctrl holds both Ctrl bits", WM_KEYDOWN, VK_RIGHT, key_bits(77, 1, true), 0x0A00,
       {VK_CONTROL, VK_RCONTROL}, 0, key(WE_KEY_DOWN, VK_RIGHT, 77, true, false, KEYMOD_CTRL | KEYMOD_RIGHT_CTRL, 1)},
      {"left Shift, right Alt", WM_KEYDOWN, VK_F1, key_bits(59, 1), 0x0A00, {VK_LSHIFT, VK_RMENU}, 0,
       key(WE_KEY_DOWN, VK_F1, 59, false, false, KEYMOD_SHIFT | KEYMOD_RIGHT_ALT, 1)},
      {"system key up is left alone", WM_SYSKEYUP, 'X', key_bits(45, 1), 0x0A00, {}, 0, window_event(WE_NONE)},
      {"character typed twice", WM_CHAR, 0xE4, 2, 0x0A00, {}, 0, character(0xE4, 2)},
      {"character beyond a byte", WM_CHAR, 0x20AC, 1, 0x0A00, {}, 0, window_event(WE_NONE)},
      {"move: words taken unsigned", WM_MOUSEMOVE, 0, static_cast<LPARAM>(0x002EFFFF), 0x0A00, {}, 0,
       pointer(0xFFFF, 46)},
      {"double click", WM_LBUTTONDBLCLK, 0, 0, 0x0A00, {}, 0, with_bit(WE_BUTTON_DOUBLE, BUTTON_LEFT)},
      {"right button up", WM_RBUTTONUP, 0, 0, 0x0A00, {}, 0, with_bit(WE_BUTTON_UP, BUTTON_RIGHT)},
      {"second extra button on 5.0", WM_XBUTTONDOWN, XBUTTON2 << 16, 0, 0x0500, {}, 0,
       with_bit(WE_BUTTON_DOWN, BUTTON_EXTRA2)},
      {"extra button before 5.0", WM_XBUTTONDOWN, XBUTTON1 << 16, 0, 0x04FF, {}, 0, window_event(WE_NONE)},
      {"wheel towards the user on 4.10", WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint32_t>(-120) << 16), 0,
       0x040A, {}, 0, with_delta(WE_WHEEL, -1)},
      {"wheel before 4.10", WM_MOUSEWHEEL, 120u << 16, 0, 0x0409, {}, 0, window_event(WE_NONE)},
      {"horizontal wheel on 5.0", WM_MOUSEHWHEEL, 120u << 16, 0, 0x0500, {}, 0, with_delta(WE_HWHEEL, 1)},
      {"horizontal wheel before 5.0", WM_MOUSEHWHEEL, 120u << 16, 0, 0x04FF, {}, 0, window_event(WE_NONE)},
      {"deactivated", WM_ACTIVATE, WA_INACTIVE, 0, 0x0A00, {}, 0, activation(false, false)},
      {"activated while minimised", WM_ACTIVATE, WA_ACTIVE | (1 << 16), 0, 0x0A00, {}, 0, activation(true, true)},
      {"maximised", WM_SIZE, SIZE_MAXIMIZED, 0, 0x0A00, {}, 0, window_event(WE_MAXIMISED)},
      {"restored", WM_SIZE, SIZE_RESTORED, 0, 0x0A00, {}, 0, window_event(WE_NONE)},
      {"leave", WM_MOUSELEAVE, 0, 0, 0x0A00, {}, 0, window_event(WE_POINTER_LEAVE)},
      {"registered enter message", ENTER_MESSAGE, 0, 0, 0x0A00, {}, 0, window_event(WE_POINTER_ENTER)},
      {"close", WM_CLOSE, 0, 0, 0x0A00, {}, 0, window_event(WE_CLOSE)},
      {"paint", WM_PAINT, 0, 0, 0x0A00, {}, 0, window_event(WE_PAINT)},
      {"display change", WM_DISPLAYCHANGE, 32, 0, 0x0A00, {}, 0, window_event(WE_DISPLAY_CHANGE)},
      {"moving", WM_MOVING, 0, 0, 0x0A00, {}, 0, window_event(WE_MOVING)},
      {"timer: the binding's own", WM_TIMER, 2, 0, 0x0A00, {}, 0, window_event(WE_NONE)},
  };
  // Each case gets its own keyboard state, with 0x80 set for held keys as GetKeyboardState marks a
  // key down. The context carries the version, the enter message id, that state, the typed
  // character and the screen cursor 300, 200.
  for (const Case& c : cases) {
    uint8_t keyboard[256] = {};
    for (uint8_t vk : c.held) keyboard[vk] = 0x80;
    Win32MessageContext context{c.os_version, ENTER_MESSAGE, keyboard, c.typed, 300, 200, true};
    // Comparing described forms shows both events as text when a case fails, followed by the case
    // name.
    EXPECT_EQ(describe_event(win32_window_event(c.message, c.wparam, c.lparam, context)), describe_event(c.expected))
        << c.what;
  }
}

}  // namespace
}  // namespace zv::test
