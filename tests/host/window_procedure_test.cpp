// The window procedure driven by typed window events.
#include <gtest/gtest.h>

#include "display/host/window_host.h"
#include "display/host/window_procedure.h"
#include "fake_window_system.h"
#include "input/keys.h"
#include "runtime/keys/virtual_keys.h"

namespace zv::test {
namespace {

// The defaults describe a plain first press: not extended, no system flag, no modifiers, a repeat
// count of 1 and no character.
struct KeyFlags {
  bool extended = false;
  bool system = false;
  uint32_t modifiers = 0;
  int32_t repeat = 1;
  uint8_t character = 0;
};

WindowEvent key(int32_t kind, uint32_t vk, uint32_t scan, KeyFlags f = {}) {
  WindowEvent e = window_event(kind);
  e.key = KeyEventData{vk, scan, f.extended, f.system, f.modifiers, f.repeat, f.character};
  return e;
}

WindowEvent character(uint32_t c, int32_t repeat) {
  WindowEvent e = window_event(WE_CHARACTER);
  e.character = CharacterEventData{c, repeat};
  return e;
}

// The screen position is read from world, so tests shift world.cursor_x and cursor_y to produce
// the screen deltas that move events carry.
WindowEvent move(int32_t x, int32_t y) {
  WindowEvent e = window_event(WE_POINTER_MOVE);
  e.pointer = PointerEventData{x, y, world.cursor_x, world.cursor_y, true};
  return e;
}

WindowEvent button(int32_t kind, int32_t bit) {
  WindowEvent e = window_event(kind);
  e.button = ButtonEventData{bit};
  return e;
}

WindowEvent wheel(int32_t kind, int32_t delta) {
  WindowEvent e = window_event(kind);
  e.wheel = WheelEventData{delta};
  return e;
}

WindowEvent activation(bool active, bool minimised = false) {
  WindowEvent e = window_event(WE_ACTIVATE);
  e.activate = ActivateEventData{active, minimised};
  return e;
}

// True when the binding is to run the default processing.
bool send(const WindowEvent& event) { return handle_window_event(fake_window(), event); }

// Each test starts from reset_host with the default OS version and a 640 by 400 fake screen.
class WindowProcedure : public testing::Test {
 protected:
  void SetUp() override { reset_host(); }
  FakeScreen screen;
};

// Close is swallowed by returning false, so the window stays. The host posts KEY_CLOSE to the key
// ring and one EV_CLOSE event.
TEST_F(WindowProcedure, CloseButtonPostsCloseKeyAndEventAndKeepsTheWindow) {
  EXPECT_FALSE(send(window_event(WE_CLOSE)));  // default processing would destroy the window
  EXPECT_EQ(drain_keys(), std::vector<int32_t>{KEY_CLOSE});
  auto events = drain_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EV_CLOSE);
  EXPECT_EQ(window_host.window, fake_window());
}

// Returning false keeps F10, Alt alone and Alt+F4 from default processing, and none of them
// reaches the ring or the event queue.
TEST_F(WindowProcedure, F10AltAndAltF4ProduceNothingAndSkipDefaultProcessing) {
  EXPECT_FALSE(send(key(WE_KEY_DOWN, VKEY_F10, 68, {.system = true})));
  EXPECT_FALSE(send(key(WE_KEY_UP, VKEY_F10, 68)));
  EXPECT_FALSE(send(key(WE_KEY_DOWN, VKEY_ALT, 56, {.system = true, .modifiers = KEYMOD_ALT})));
  EXPECT_FALSE(send(key(WE_KEY_DOWN, VKEY_F4, 62, {.system = true, .modifiers = KEYMOD_ALT})));
  EXPECT_TRUE(drain_keys().empty());
  EXPECT_TRUE(drain_events().empty());
}

// The ring gets one code per repeat, so a press plus a repeat of 3 yields four codes, while the
// event queue gets one event per message. 0x48FF holds scan code 72 (0x48) in its high byte, and
// the key-up posts no ring code.
TEST_F(WindowProcedure, HeldKeyGivesDownThenRepeatsAndPostsExtendedCodesPerRepeat) {
  EXPECT_TRUE(send(key(WE_KEY_DOWN, 0x26, 72, {.extended = true})));                  // Up
  EXPECT_TRUE(send(key(WE_KEY_REPEAT, 0x26, 72, {.extended = true, .repeat = 3})));  // 3 at once
  send(key(WE_KEY_UP, 0x26, 72, {.extended = true}));
  EXPECT_EQ(drain_keys(), (std::vector<int32_t>{0x48FF, 0x48FF, 0x48FF, 0x48FF}));
  auto events = drain_events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, EV_KEY_DOWN);
  EXPECT_EQ(events[1].kind, EV_KEY_REPEAT);
  EXPECT_EQ(events[2].kind, EV_KEY_UP);
  for (const InputEvent& e : events) {
    EXPECT_EQ(e.data[0], 72);
    EXPECT_EQ(e.data[1], 0);  // extended codes carry no character
  }
}

// A key with a character posts only its event, carrying scan 30 and 'a'. The ring entry is left to
// the WE_CHARACTER that follows.
TEST_F(WindowProcedure, PlainCharacterKeyLeavesTheRingToTheCharacterEvent) {
  send(key(WE_KEY_DOWN, 'A', 30, {.character = 'a'}));
  EXPECT_TRUE(drain_keys().empty());
  auto events = drain_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].data[0], 30);
  EXPECT_EQ(events[0].data[1], 'a');
}

// With modifiers held, the ring code is not the raw scan code. Ctrl+Right (scan 77, 0x4D) gives
// 0x74FF, and Shift+F1 (scan 59, 0x3B) gives 0x54FF.
TEST_F(WindowProcedure, ModifiersFollowTheConsoleLayout) {
  // Right Ctrl also holds the plain Ctrl bit, as the system's state shows it: Ctrl+Right.
  send(key(WE_KEY_DOWN, 0x27, 77, {.extended = true, .modifiers = KEYMOD_CTRL | KEYMOD_RIGHT_CTRL}));
  send(key(WE_KEY_DOWN, 0x70, 59, {.modifiers = KEYMOD_SHIFT}));  // Shift+F1
  EXPECT_EQ(drain_keys(), (std::vector<int32_t>{0x74FF, 0x54FF}));
}

// An Alt combination posts one code and one EV_KEY_DOWN, yet both messages still go to default
// processing. The release posts nothing.
TEST_F(WindowProcedure, AltCombinationCountsAsAPressAndItsReleaseIsLeftToTheSystem) {
  EXPECT_TRUE(send(key(WE_KEY_DOWN, 'X', 45, {.system = true, .modifiers = KEYMOD_ALT, .character = 'x'})));
  EXPECT_TRUE(send(key(WE_KEY_UP, 'X', 45, {.system = true, .modifiers = KEYMOD_ALT})));
  EXPECT_EQ(drain_keys(), std::vector<int32_t>{0x2DFF});
  auto events = drain_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EV_KEY_DOWN);
  window_host.active = 0;  // menu keys of an inactive window are the system's alone
  EXPECT_TRUE(send(key(WE_KEY_DOWN, 'X', 45, {.system = true, .modifiers = KEYMOD_ALT})));
  EXPECT_TRUE(drain_keys().empty());
}

// Alt+Enter is swallowed even when switching is barred, and posts neither a key nor an event.
TEST_F(WindowProcedure, AltEnterSwitchesAndPostsNothing) {
  window_host.flags = SCREEN_NO_SWITCH;
  EXPECT_FALSE(send(key(WE_KEY_DOWN, VKEY_RETURN, 28, {.system = true, .modifiers = KEYMOD_ALT})));
  EXPECT_TRUE(drain_keys().empty());
  EXPECT_TRUE(drain_events().empty());
}

// Characters reach the ring converted to code page 437, once per repeat, so 0xE4 becomes 0x84
// twice. Codes wider than a byte and code 0 add nothing.
TEST_F(WindowProcedure, AnsiCharacterArrivesAsCodePage437) {
  send(character(0xE4, 2));  // a-umlaut in code page 1252, typed twice
  send(character('k', 1));
  send(character(0x20AC, 1));  // beyond one byte: default processing only
  send(character(0, 1));       // code 0 means no key in the ring
  EXPECT_EQ(drain_keys(), (std::vector<int32_t>{0x84, 0x84, 'k'}));
}

// Losing activation clears the host's buttons and every held key, ends leave tracking and marks
// all 400 rows dirty. It posts EV_MOUSE_LEAVE before EV_FOCUS_LOST, and the event itself is
// swallowed.
TEST_F(WindowProcedure, DeactivationClearsHeldStateAndMarksEveryRow) {
  std::fill(std::begin(screen.key_state), std::end(screen.key_state), 1);
  host_state.buttons = BUTTON_LEFT | BUTTON_MIDDLE;
  host_state.mouse_tracked = 1;
  world.leave_tracked = true;
  EXPECT_FALSE(send(activation(false)));
  EXPECT_EQ(window_host.active, 0);
  EXPECT_EQ(host_state.buttons, 0);
  EXPECT_EQ(host_state.mouse_tracked, 0);
  EXPECT_FALSE(world.leave_tracked);
  for (uint8_t held : screen.key_state) ASSERT_EQ(held, 0);
  for (int32_t y = 0; y < 400; ++y) ASSERT_EQ(screen.dirty[y], 1) << y;
  auto events = drain_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EV_MOUSE_LEAVE);
  EXPECT_EQ(events[1].kind, EV_FOCUS_LOST);
}

// With the world cursor at 150, 150 inside the client, activation posts focus before enter,
// reapplies the saved clip and asks for leave tracking. An activation flagged minimised counts as
// inactive: it posts a leave and releases the clip.
TEST_F(WindowProcedure, ActivationWithCursorInsideGainsFocusAndEntersAndRestoresTheClip) {
  window_host.active = 0;
  window_host.mouse_clip = 1;
  send(activation(true));
  EXPECT_EQ(window_host.active, 1);
  auto events = drain_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EV_FOCUS_GAINED);
  EXPECT_EQ(events[1].kind, EV_MOUSE_ENTER);
  EXPECT_TRUE(world.clipped);
  EXPECT_TRUE(world.leave_tracked);
  send(activation(true, true));  // minimised: inactive, and no focus event
  EXPECT_EQ(window_host.active, 0);
  EXPECT_TRUE(drain_events().front().kind == EV_MOUSE_LEAVE);
  EXPECT_FALSE(world.clipped);
}

// The first move posts EV_MOUSE_ENTER and requests leave tracking once. Later moves post the
// client position plus the screen delta since the last move, here 3 and -4, and a move with no
// screen change posts nothing. After a leave, the enter message requests tracking again.
TEST_F(WindowProcedure, FirstMoveEntersThenMovesCarryScreenDeltas) {
  send(move(50, 50));
  world.cursor_x += 3;
  world.cursor_y -= 4;
  send(move(53, 46));
  send(move(53, 46));  // no movement on screen: no event
  auto events = drain_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EV_MOUSE_ENTER);
  EXPECT_EQ(events[1].kind, EV_MOUSE_MOVE);
  EXPECT_EQ(events[1].data[0], 53);
  EXPECT_EQ(events[1].data[1], 46);
  EXPECT_EQ(events[1].data[2], 3);
  EXPECT_EQ(events[1].data[3], -4);
  EXPECT_EQ(world.track_requests, 1);
  EXPECT_FALSE(send(window_event(WE_POINTER_LEAVE)));
  EXPECT_EQ(host_state.mouse_tracked, 0);
  EXPECT_EQ(drain_events().at(0).kind, EV_MOUSE_LEAVE);
  send(window_event(WE_POINTER_ENTER));
  EXPECT_EQ(drain_events().at(0).kind, EV_MOUSE_ENTER);
  EXPECT_EQ(world.track_requests, 2);
}

// An inactive window records the client position but posts no enter or move events.
TEST_F(WindowProcedure, MoveWhileInactiveOnlyUpdatesThePosition) {
  window_host.active = 0;
  send(move(7, 9));
  world.cursor_x += 5;
  send(move(12, 9));
  EXPECT_TRUE(drain_events().empty());
  EXPECT_EQ(host_state.mouse_x, 12);
  EXPECT_EQ(host_state.mouse_y, 9);
}

// Each wheel event posts a single step of +1 or -1 by the sign of its delta, so 240 and -1 count
// the same as 120 and -120.
TEST_F(WindowProcedure, WheelsStepOncePerEventWhateverTheDistance) {
  send(wheel(WE_WHEEL, 240));
  send(wheel(WE_WHEEL, -120));
  send(wheel(WE_WHEEL, -1));
  send(wheel(WE_HWHEEL, 5));
  auto events = drain_events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, EV_WHEEL);
  EXPECT_EQ(events[0].data[0], 1);
  EXPECT_EQ(events[2].data[0], -1);
  EXPECT_EQ(events[3].kind, EV_HWHEEL);
  EXPECT_EQ(events[3].data[0], 1);
}

// Capture is held while any button bit is set. A double click counts as a press of its button and
// posts EV_DOUBLE_CLICK, while a value with more than one bit, such as 3, is ignored.
TEST_F(WindowProcedure, CaptureIsHeldUntilTheLastButtonIsUp) {
  send(button(WE_BUTTON_DOWN, BUTTON_LEFT));
  send(button(WE_BUTTON_DOUBLE, BUTTON_EXTRA2));
  send(button(WE_BUTTON_UP, BUTTON_LEFT));
  EXPECT_TRUE(world.captured);
  EXPECT_EQ(host_state.buttons, BUTTON_EXTRA2);
  send(button(WE_BUTTON_UP, BUTTON_EXTRA2));
  EXPECT_FALSE(world.captured);
  auto events = drain_events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].kind, EV_DOUBLE_CLICK);
  EXPECT_EQ(events[1].data[0], BUTTON_EXTRA2);
  EXPECT_EQ(events[3].kind, EV_BUTTON_UP);
  send(button(WE_BUTTON_DOWN, 3));  // not a single button bit
  EXPECT_TRUE(drain_events().empty());
}

// Posting EVENT_RING_SIZE events into an empty ring leaves one fewer, with the first dropped, so
// the ring holds at most EVENT_RING_SIZE - 1.
TEST_F(WindowProcedure, FullRingDropsTheOldestEvent) {
  for (int32_t i = 0; i < EVENT_RING_SIZE; ++i) post_event(InputEvent{EV_WHEEL, {i, 0, 0, 0}});
  auto events = drain_events();
  ASSERT_EQ(events.size(), size_t(EVENT_RING_SIZE - 1));
  EXPECT_EQ(events.front().data[0], 1);
  EXPECT_EQ(events.back().data[0], EVENT_RING_SIZE - 1);
}

// The cursor at 150, 150 lies inside the client rectangle 100..740, so it stays hidden. At x 0 it
// is outside, and the cursor is shown again.
TEST_F(WindowProcedure, CursorHidesOnlyInsideTheClientArea) {
  host_state.cursor_visible = 0;
  send(window_event(WE_PAINT));  // every event looks where the cursor is
  EXPECT_FALSE(host_cursor_shown());
  world.cursor_x = 0;
  send(window_event(WE_PAINT));
  EXPECT_TRUE(host_cursor_shown());
}

}  // namespace
}  // namespace zv::test
