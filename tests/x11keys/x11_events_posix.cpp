// Recorded X events of the host's window in, the host's typed events out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/host/window_host.h"
#include "display/host/x11/x11_host.h"
#include "support/window_event_match.h"

namespace zv {
namespace {

// FRAME receives the pointer, crossing, focus and key events, while VIEW receives the expose
// events; the close message and unmap are sent to FRAME too.
constexpr Window FRAME = 0x100, VIEW = 0x101;
constexpr Atom PROTOCOLS = 50, DELETE_WINDOW = 51;

// A 320 x 200 picture shown twice as large, 20 pixels in and 10 down in the frame.
X11Window window() {
  X11Window w{};
  w.frame = FRAME;
  w.view = VIEW;
  w.width = 320;
  w.height = 200;
  // The frame is 680 x 420: the doubled 640 x 400 picture plus 20 pixels each side and 10 above
  // and below. A frame point maps to the picture as ((x - 20) / 2, (y - 10) / 2).
  w.place = X11Placement{.frame = {0, 0, 680, 420}, .view_x = 20, .view_y = 10, .scale = 2, .view_width = 640,
                         .view_height = 400};
  return w;
}

// Root coordinates sit 500 right and 300 down of the frame ones, so the expected screen position
// is always (x + 500, y + 300); for example (100, 50) gives picture (40, 20) and screen (600,
// 350).
XEvent pointer(int type, int x, int y, unsigned int button = 0, Time time = 1000) {
  XEvent e{};
  e.type = type;
  if (type == MotionNotify) {
    XMotionEvent& m = e.xmotion;
    m.window = FRAME;
    m.time = time;
    m.x = x;
    m.y = y;
    m.x_root = x + 500;
    m.y_root = y + 300;
  } else {
    XButtonEvent& b = e.xbutton;
    b.window = FRAME;
    b.time = time;
    b.x = x;
    b.y = y;
    b.x_root = x + 500;
    b.y_root = y + 300;
    b.button = button;
  }
  return e;
}

// The default point (60, 50) maps to picture (20, 20) and screen (560, 350). Mode is NotifyNormal,
// so only `detail` varies between cases.
XEvent crossing(int type, int detail, int x = 60, int y = 50) {
  XEvent e{};
  XCrossingEvent& c = e.xcrossing;
  c.type = type;
  c.window = FRAME;
  c.x = x;
  c.y = y;
  c.x_root = x + 500;
  c.y_root = y + 300;
  c.mode = NotifyNormal;
  c.detail = detail;
  return e;
}

XEvent focus(int type, int detail) {
  XEvent e{};
  e.xfocus.type = type;
  e.xfocus.window = FRAME;
  e.xfocus.mode = NotifyNormal;
  e.xfocus.detail = detail;
  return e;
}

// ClientMessage builds a WM_PROTOCOLS message whose first long is WM_DELETE_WINDOW, using the same
// atom numbers the test puts into X11Atoms. Other types only get the window, and for Expose the
// count of exposures still to come.
XEvent other(int type, Window window, int count = 0) {
  XEvent e{};
  e.type = type;
  switch (type) {
    case Expose:
      e.xexpose.window = window;
      e.xexpose.count = count;
      break;
    case UnmapNotify:
      e.xunmap.event = e.xunmap.window = window;
      break;
    case DestroyNotify:
      e.xdestroywindow.event = e.xdestroywindow.window = window;
      break;
    case ClientMessage:
      e.xclient.window = window;
      e.xclient.message_type = PROTOCOLS;
      e.xclient.format = 32;
      e.xclient.data.l[0] = static_cast<long>(DELETE_WINDOW);
      break;
    default:
      break;
  }
  return e;
}

// Only the keycode is set here; the keysyms come from the case's X11Key, which is passed beside
// the event.
XEvent key(int type, unsigned int keycode) {
  XEvent e{};
  e.xkey.type = type;
  e.xkey.window = FRAME;
  e.xkey.keycode = keycode;
  return e;
}

// Starts from window_event's defaults for `kind` and lets `fill` set only the payload that kind
// carries, so expected events differ from defaults exactly where a case says.
WindowEvent typed(int32_t kind, std::function<void(WindowEvent&)> fill = nullptr) {
  WindowEvent e = window_event(kind);
  if (fill) fill(e);
  return e;
}

WindowEvent move(int32_t x, int32_t y, int32_t screen_x, int32_t screen_y) {
  return typed(WE_POINTER_MOVE, [=](WindowEvent& e) { e.pointer = PointerEventData{x, y, screen_x, screen_y, true}; });
}

WindowEvent button(int32_t kind, int32_t bit) {
  return typed(kind, [=](WindowEvent& e) { e.button = ButtonEventData{bit}; });
}

WindowEvent wheel(int32_t kind, int32_t delta) {
  return typed(kind, [=](WindowEvent& e) { e.wheel = WheelEventData{delta}; });
}

WindowEvent activation(bool active, bool minimised) {
  return typed(WE_ACTIVATE, [=](WindowEvent& e) { e.activate = ActivateEventData{active, minimised}; });
}

// `key` stays empty for every case that is not a key event.
struct Case {
  const char* what;
  XEvent event;
  std::vector<WindowEvent> expected;
  X11Key key = {};
};

// The cases run in order through one input state, as a pump would take them.
TEST(X11Events, EventsOfTheHostsWindowBecomeTypedEvents) {
  const X11Window w = window();
  X11Atoms atoms{};
  atoms.wm_protocols = PROTOCOLS;
  atoms.wm_delete_window = DELETE_WINDOW;
  const std::vector<Case> cases = {
      {"motion: frame to picture", pointer(MotionNotify, 100, 50), {move(40, 20, 600, 350)}},
      {"motion left of the view clamps", pointer(MotionNotify, 3, 900), {move(0, 199, 503, 1200)}},
      {"left press", pointer(ButtonPress, 100, 50, Button1, 1000),
       {move(40, 20, 600, 350), button(WE_BUTTON_DOWN, BUTTON_LEFT)}},
      {"left release", pointer(ButtonRelease, 100, 50, Button1, 1100),
       {move(40, 20, 600, 350), button(WE_BUTTON_UP, BUTTON_LEFT)}},
      {"second press soon and near: double", pointer(ButtonPress, 102, 51, Button1, 1300),
       {move(41, 20, 602, 351), button(WE_BUTTON_DOUBLE, BUTTON_LEFT)}},
      {"third press starts again", pointer(ButtonPress, 102, 51, Button1, 1400),
       {move(41, 20, 602, 351), button(WE_BUTTON_DOWN, BUTTON_LEFT)}},
      {"button 3 is the right one", pointer(ButtonPress, 100, 50, Button3), {move(40, 20, 600, 350),
                                                                              button(WE_BUTTON_DOWN, BUTTON_RIGHT)}},
      {"button 2 the middle one", pointer(ButtonRelease, 100, 50, Button2), {move(40, 20, 600, 350),
                                                                              button(WE_BUTTON_UP, BUTTON_MIDDLE)}},
      {"button 9 the second extra", pointer(ButtonPress, 100, 50, 9), {move(40, 20, 600, 350),
                                                                        button(WE_BUTTON_DOWN, BUTTON_EXTRA2)}},
      {"button 4 turns the wheel away", pointer(ButtonPress, 100, 50, 4), {move(40, 20, 600, 350),
                                                                            wheel(WE_WHEEL, 1)}},
      {"button 5 towards", pointer(ButtonPress, 100, 50, 5), {move(40, 20, 600, 350), wheel(WE_WHEEL, -1)}},
      {"button 6 left", pointer(ButtonPress, 100, 50, 6), {move(40, 20, 600, 350), wheel(WE_HWHEEL, -1)}},
      {"button 7 right", pointer(ButtonPress, 100, 50, 7), {move(40, 20, 600, 350), wheel(WE_HWHEEL, 1)}},
      {"wheel buttons have no release", pointer(ButtonRelease, 100, 50, 4), {move(40, 20, 600, 350)}},
      {"enter gives the position", crossing(EnterNotify, NotifyAncestor), {move(20, 20, 560, 350)}},
      {"enter from a child window", crossing(EnterNotify, NotifyInferior), {}},
      {"leave nobody waits for", crossing(LeaveNotify, NotifyAncestor), {}},
      {"focus to the pointer's window", focus(FocusIn, NotifyPointer), {}},
      {"focus lost", focus(FocusOut, NotifyNonlinear), {activation(false, false)}},
      {"focus gained", focus(FocusIn, NotifyAncestor), {activation(true, false)}},
      {"frame unmapped: minimised", other(UnmapNotify, FRAME), {activation(false, true)}},
      {"view exposed", other(Expose, VIEW), {typed(WE_PAINT)}},
      {"more exposures follow", other(Expose, VIEW, 1), {}},
      {"close button", other(ClientMessage, FRAME), {typed(WE_CLOSE)}},
      {"frame destroyed", other(DestroyNotify, FRAME), {typed(WE_CLOSE)}},
      {"key with its character", key(KeyPress, 38),
       {typed(WE_KEY_DOWN, [](WindowEvent& e) { e.key = KeyEventData{'A', 30, false, false, 0, 1, 'a'}; }),
        typed(WE_CHARACTER, [](WindowEvent& e) { e.character = CharacterEventData{'a', 1}; })},
       X11Key{38, 'a', 'a'}},
      {"its release", key(KeyRelease, 38),
       {typed(WE_KEY_UP, [](WindowEvent& e) { e.key = KeyEventData{'A', 30, false, false, 0, 1, 'a'}; })},
       X11Key{38, 'a', 'a'}},
      {"unmapped keycode", key(KeyPress, 250), {}, X11Key{250, 'a', 'a'}},
  };
  // One state serves all cases in order, so earlier presses shape later results. The left press at
  // time 1000, release at 1100 and press at 1300 two pixels away make a double click, and the
  // press at 1400 then begins a new click.
  X11InputState input{};
  for (const Case& c : cases) {
    // For the clamp case (3, 900): x = (3 - 20) / 2 is below 0, so it becomes 0, and y = 445 is
    // past the last row, so it becomes 199. The screen position (503, 1200) is left unclamped.
    const X11WindowEvents out = x11_window_events(c.event, w, atoms, c.key, &input);
    std::vector<std::string> got, want;
    // Both sides are turned into describe_event strings, so a failure prints readable events and
    // also catches a wrong count.
    for (int32_t i = 0; i < out.count; ++i) got.push_back(test::describe_event(out.events[i]));
    for (const WindowEvent& e : c.expected) want.push_back(test::describe_event(e));
    EXPECT_EQ(got, want) << c.what;
  }
}

TEST(X11Events, LeaveIsPassedOnOnceAfterTheHostAsksAndFocusLossForgetsHeldKeys) {
  const X11Window w = window();
  X11InputState input{};
  // Keycode 50 with keysym 0xFFE1 marks the Shift key (0x10) as held in the keyboard state.
  x11_window_events(key(KeyPress, 50), w, X11Atoms{}, X11Key{50, 0xFFE1, 0xFFE1}, &input);  // left Shift
  EXPECT_TRUE(input.keyboard.vk[0x10] & 0x80);
  // Focus loss has to clear held keys, or Shift would still be held when focus returns.
  x11_window_events(focus(FocusOut, NotifyNonlinear), w, X11Atoms{}, X11Key{}, &input);
  EXPECT_FALSE(input.keyboard.vk[0x10] & 0x80);
  // Without this flag a LeaveNotify gives nothing, as the "leave nobody waits for" case shows.
  input.leave_requested = true;
  X11WindowEvents out = x11_window_events(crossing(LeaveNotify, NotifyAncestor), w, X11Atoms{}, X11Key{}, &input);
  ASSERT_EQ(out.count, 1);
  EXPECT_EQ(out.events[0].kind, WE_POINTER_LEAVE);
  EXPECT_FALSE(input.leave_requested);
  // The flag was cleared by the first leave, so a second one passes nothing on.
  EXPECT_EQ(x11_window_events(crossing(LeaveNotify, NotifyAncestor), w, X11Atoms{}, X11Key{}, &input).count, 0);
}

}  // namespace
}  // namespace zv
