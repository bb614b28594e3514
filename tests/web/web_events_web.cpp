// The page's events as the window host's: which events, and what a key types.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "display/host/window_host.h"
#include "display/web/web_events.h"

namespace zv {
namespace {

// The event is zeroed first and strncpy copies at most size - 1 bytes, so code and key stay
// NUL-terminated even when cut short.
PageEvent key(int32_t kind, const char* code, const char* typed, uint32_t modifiers = 0, bool repeat = false) {
  PageEvent event{};
  event.kind = kind;
  std::strncpy(event.code, code, sizeof event.code - 1);
  std::strncpy(event.key, typed, sizeof event.key - 1);
  event.modifiers = modifiers;
  event.repeat = repeat;
  return event;
}

TEST(PageEvents, KeysAndWhatTheyType) {
  struct Case {
    PageEvent event;
    int32_t kind;        // of the key event, WE_NONE: no event at all
    uint32_t vk;
    bool system;
    uint8_t character;   // of the key event; a character event follows when not system
    bool character_event;
  };
  // Alt alone makes a system key with no character event; Ctrl+A types 1; Ctrl+Alt types nothing
  // unless AltGraph is set too, when the layout's @ goes through; the euro typed with AltGraph
  // arrives as the one byte 0x80; F10 is a system key but F1 is not; a dead key and F1 type
  // nothing; an unidentified or empty code gives no event.
  const Case cases[] = {
      {key(PAGE_KEY_DOWN, "KeyA", "a"), WE_KEY_DOWN, 'A', false, 'a', true},
      {key(PAGE_KEY_DOWN, "KeyA", "a", 0, true), WE_KEY_REPEAT, 'A', false, 'a', true},
      {key(PAGE_KEY_UP, "KeyA", "a"), WE_KEY_UP, 'A', false, 'a', false},
      {key(PAGE_KEY_DOWN, "KeyA", "a", PAGE_ALT), WE_KEY_DOWN, 'A', true, 'a', false},  // a menu key
      {key(PAGE_KEY_DOWN, "KeyA", "a", PAGE_CTRL), WE_KEY_DOWN, 'A', false, 1, true},
      {key(PAGE_KEY_DOWN, "KeyA", "a", PAGE_CTRL | PAGE_ALT), WE_KEY_DOWN, 'A', false, 0, false},
      {key(PAGE_KEY_DOWN, "KeyQ", "@", PAGE_CTRL | PAGE_ALT | PAGE_ALTGRAPH), WE_KEY_DOWN, 'Q', false, '@', true},
      {key(PAGE_KEY_DOWN, "Semicolon", "\xC3\xB6"), WE_KEY_DOWN, 0xBA, false, 0xF6, true},
      {key(PAGE_KEY_DOWN, "KeyE", "\xE2\x82\xAC", PAGE_ALTGRAPH), WE_KEY_DOWN, 'E', false, 0x80, true},
      {key(PAGE_KEY_DOWN, "Enter", "Enter"), WE_KEY_DOWN, 0x0D, false, 13, true},
      {key(PAGE_KEY_DOWN, "Escape", "Escape"), WE_KEY_DOWN, 0x1B, false, 27, true},
      {key(PAGE_KEY_DOWN, "F1", "F1"), WE_KEY_DOWN, 0x70, false, 0, false},
      {key(PAGE_KEY_DOWN, "F10", "F10"), WE_KEY_DOWN, 0x79, true, 0, false},
      {key(PAGE_KEY_DOWN, "AltLeft", "Alt", PAGE_ALT), WE_KEY_DOWN, 0x12, true, 0, false},
      {key(PAGE_KEY_DOWN, "BracketLeft", "Dead"), WE_KEY_DOWN, 0xDB, false, 0, false},
      {key(PAGE_KEY_DOWN, "Unidentified", "a"), WE_NONE, 0, false, 0, false},
      {key(PAGE_KEY_DOWN, "", ""), WE_NONE, 0, false, 0, false},
  };
  for (const Case& c : cases) {
    const PageWindowEvents out = page_window_events(c.event);
    const char* name = c.event.code;
    // These cases expect no events at all, neither key nor character.
    if (c.kind == WE_NONE) {
      EXPECT_EQ(out.count, 0) << name;
      continue;
    }
    // The character event comes second, after the key event, and only in the cases that expect
    // one.
    ASSERT_EQ(out.count, c.character_event ? 2 : 1) << name << " " << c.event.modifiers;
    EXPECT_EQ(out.events[0].kind, c.kind) << name;
    EXPECT_EQ(out.events[0].key.virtual_key, c.vk) << name;
    EXPECT_EQ(out.events[0].key.system, c.system) << name;
    EXPECT_EQ(out.events[0].key.character, c.character) << name << " " << c.event.modifiers;
    if (c.character_event) {
      EXPECT_EQ(out.events[1].kind, WE_CHARACTER) << name;
      EXPECT_EQ(out.events[1].character.character, c.character) << name;
    }
  }
}

TEST(PageEvents, PointerWheelsAndThePage) {
  PageEvent event{};
  event.kind = PAGE_BUTTON_DOWN;
  event.button = 2;
  event.x = 10;
  event.y = 20;
  PageWindowEvents out = page_window_events(event);
  ASSERT_EQ(out.count, 2);  // the pointer's place first, then the button
  EXPECT_EQ(out.events[0].kind, WE_POINTER_MOVE);
  EXPECT_EQ(out.events[0].pointer.y, 20);
  EXPECT_EQ(out.events[1].kind, WE_BUTTON_DOWN);
  // Page button 2 becomes the right button.
  EXPECT_EQ(out.events[1].button.bit, BUTTON_RIGHT);
  event.button = 7;  // a button Windows has no bit for
  EXPECT_EQ(page_window_events(event).count, 0);

  struct Wheel {
    int32_t kind;
    double delta;
    int32_t expected_kind, step;
  };
  // The step is 1 or -1 whatever the size, with a vertical delta's sign reversed: -120 gives 1 and
  // 3.5 gives -1, horizontal 40 gives 1; zero and NaN give no event.
  for (const Wheel& w : {Wheel{PAGE_WHEEL, -120, WE_WHEEL, 1}, Wheel{PAGE_WHEEL, 3.5, WE_WHEEL, -1},
                         Wheel{PAGE_HWHEEL, 40, WE_HWHEEL, 1}, Wheel{PAGE_WHEEL, 0, WE_NONE, 0},
                         Wheel{PAGE_WHEEL, std::nan(""), WE_NONE, 0}}) {
    PageEvent wheel{};
    wheel.kind = w.kind;
    wheel.delta = w.delta;
    out = page_window_events(wheel);
    ASSERT_EQ(out.count, w.expected_kind == WE_NONE ? 0 : 1) << w.delta;
    if (out.count) {
      EXPECT_EQ(out.events[0].kind, w.expected_kind);
      EXPECT_EQ(out.events[0].wheel.delta, w.step);
    }
  }

  struct Simple {
    int32_t page_kind, kind;
  };
  // Leaving the page closes, resizing repaints, the pointer entering reports a move and blur
  // deactivates; kinds 0 and 99 give nothing.
  for (const Simple& s : {Simple{PAGE_LEAVE, WE_CLOSE}, Simple{PAGE_RESIZE, WE_PAINT},
                          Simple{PAGE_POINTER_LEAVE, WE_POINTER_LEAVE}, Simple{PAGE_POINTER_ENTER, WE_POINTER_MOVE},
                          Simple{PAGE_BLUR, WE_ACTIVATE}, Simple{0, WE_NONE}, Simple{99, WE_NONE}}) {
    PageEvent page{};
    page.kind = s.page_kind;
    out = page_window_events(page);
    EXPECT_EQ(out.count, s.kind == WE_NONE ? 0 : 1) << s.page_kind;
    if (out.count) EXPECT_EQ(out.events[0].kind, s.kind);
  }
  PageEvent blur{};
  blur.kind = PAGE_BLUR;
  // Blur's activate event carries active false.
  EXPECT_FALSE(page_window_events(blur).events[0].activate.active);
}

}  // namespace
}  // namespace zv
