// Keys as a Wayland compositor delivers them (evdev codes, the keymap it sends as text, its
// modifier masks after each key) reach the shared key rules as the same virtual keys,
// scan codes and characters the same keys give on Windows with the same layout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

#include "display/host/x11_keymap.h"
#include "display/wayland/key_repeat.h"
#include "display/wayland/wayland_keyboard.h"

namespace zv {
namespace {

// The compositor's side: the keymap it compiles and the modifier masks it sends.
struct Compositor {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  std::string text;

  explicit Compositor(const char* layout) {
    xkb_rule_names names{"evdev", "pc105", layout, "", ""};
    keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    state = xkb_state_new(keymap);
    char* keymap_text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    text.assign(keymap_text, strlen(keymap_text) + 1);  // sent with its NUL
    free(keymap_text);
  }
  ~Compositor() {
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
  }
  // The key event goes out first, the new modifiers after it.
  void key(WaylandKeyboard* client, uint32_t code, bool down) {
    xkb_state_update_key(state, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    wayland_keyboard_modifiers(client, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                               xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                               xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                               xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
  }
};

enum Action { PRESS, RELEASE, TAP };

// One key event and what Windows gives for it: virtual key, scan code, extended flag and
// the character its layout types (0 for none).
struct KeyCase {
  const char* what;
  uint32_t code;  // evdev
  Action action;
  uint32_t vk;
  uint32_t scan;
  bool extended;
  uint8_t typed;
};

// evdev codes
constexpr uint32_t ESC = 1, K2 = 3, EQUAL = 13, Q = 16, E = 18, Y = 21, LCTRL = 29, A = 30, SEMICOLON = 39,
                   LSHIFT = 42, Z = 44, X = 45, C = 46, LALT = 56, CAPS = 58, F1 = 59, NUMLOCK = 69, KP7 = 71,
                   LESS_GREATER = 86, KPENTER = 96, RALT = 100, RIGHT = 106, KPSLASH = 98;

const KeyCase US_CASES[] = {
    {"a", A, TAP, 0x41, 30, false, 'a'},
    {"Shift down", LSHIFT, PRESS, 0x10, 42, false, 0},
    {"Shift+a", A, TAP, 0x41, 30, false, 'A'},
    {"Shift+2", K2, TAP, 0x32, 3, false, '@'},
    {"Shift up", LSHIFT, RELEASE, 0x10, 42, false, 0},
    {"Ctrl down", LCTRL, PRESS, 0x11, 29, false, 0},
    {"Ctrl+c", C, TAP, 0x43, 46, false, 3},
    {"Ctrl up", LCTRL, RELEASE, 0x11, 29, false, 0},
    {"Alt down", LALT, PRESS, 0x12, 56, false, 0},
    {"Alt+x", X, TAP, 0x58, 45, false, 'x'},
    {"Alt up", LALT, RELEASE, 0x12, 56, false, 0},
    {"Caps Lock", CAPS, TAP, 0x14, 58, false, 0},
    {"a under Caps Lock", A, TAP, 0x41, 30, false, 'A'},
    {"Caps Lock off", CAPS, TAP, 0x14, 58, false, 0},
    {"keypad 7, NumLock off", KP7, TAP, 0x24, 71, false, 0},
    {"NumLock", NUMLOCK, TAP, 0x90, 69, true, 0},
    {"keypad 7, NumLock on", KP7, TAP, 0x67, 71, false, '7'},
    {"keypad /", KPSLASH, TAP, 0x6F, 53, true, '/'},
    {"keypad Enter", KPENTER, TAP, 0x0D, 28, true, 13},
    {"Right", RIGHT, TAP, 0x27, 77, true, 0},
    {"F1", F1, TAP, 0x70, 59, false, 0},
    {"Esc", ESC, TAP, 0x1B, 1, false, 27},
};

const KeyCase DE_CASES[] = {
    {"z where US has y", Y, TAP, 0x5A, 21, false, 'z'},
    {"y where US has z", Z, TAP, 0x59, 44, false, 'y'},
    {"o umlaut", SEMICOLON, TAP, 0, 39, false, 0xF6},
    {"dead acute", EQUAL, TAP, 0, 13, false, 0},
    {"ISO key", LESS_GREATER, TAP, 0xE2, 86, false, '<'},
    {"Shift down", LSHIFT, PRESS, 0x10, 42, false, 0},
    {"Shift+2", K2, TAP, 0x32, 3, false, '"'},
    {"Shift up", LSHIFT, RELEASE, 0x10, 42, false, 0},
    {"AltGr down", RALT, PRESS, 0x12, 56, true, 0},
    {"AltGr+q", Q, TAP, 0x51, 16, false, '@'},
    {"AltGr+e", E, TAP, 0x45, 18, false, 0x80},
    {"AltGr up", RALT, RELEASE, 0x12, 56, true, 0},
};

void run_cases(const char* layout, const KeyCase* cases, size_t count) {
  Compositor compositor(layout);
  ASSERT_NE(compositor.keymap, nullptr) << layout;
  WaylandKeyboard keyboard;
  ASSERT_TRUE(wayland_keyboard_open(&keyboard));
  ASSERT_TRUE(wayland_keyboard_load_keymap(&keyboard, compositor.text.data(), compositor.text.size()));
  X11KeyboardState state{};
  for (size_t i = 0; i < count; ++i) {
    const KeyCase& c = cases[i];
    for (bool down : {true, false}) {
      if ((c.action == PRESS && !down) || (c.action == RELEASE && down)) continue;
      const X11KeyEvents events = x11_key_event(&state, wayland_key(keyboard, c.code), down);
      compositor.key(&keyboard, c.code, down);
      const KeyEventData& key = events.key.key;
      ASSERT_TRUE(events.valid) << layout << ": " << c.what;
      EXPECT_EQ(events.key.kind, down ? WE_KEY_DOWN : WE_KEY_UP) << layout << ": " << c.what;
      if (c.vk != 0) {
        EXPECT_EQ(key.virtual_key, c.vk) << layout << ": " << c.what;
      }
      EXPECT_EQ(key.scancode, c.scan) << layout << ": " << c.what;
      EXPECT_EQ(key.extended, c.extended) << layout << ": " << c.what;
      if (down) {
        EXPECT_EQ(key.character, c.typed) << layout << ": " << c.what;
      }
    }
  }
  wayland_keyboard_close(&keyboard);
}

TEST(WaylandKeys, UsLayoutGivesTheWindowsKeys) { run_cases("us", US_CASES, std::size(US_CASES)); }

TEST(WaylandKeys, GermanLayoutGivesTheWindowsKeys) { run_cases("de", DE_CASES, std::size(DE_CASES)); }

// Whatever keymap arrives, the program goes on: a broken one is refused and the
// previous one stays; the descriptor is closed on every path.
TEST(WaylandKeys, BadKeymapsAreRefusedAndTheOldOneStays) {
  Compositor compositor("us");
  WaylandKeyboard keyboard;
  ASSERT_TRUE(wayland_keyboard_open(&keyboard));
  EXPECT_EQ(wayland_key(keyboard, A).keycode, 0u);  // no keymap yet
  ASSERT_TRUE(wayland_keyboard_load_keymap(&keyboard, compositor.text.data(), compositor.text.size()));

  const std::string garbage = "xkb_keymap { xkb_keycodes { <A> = 999999999; }; garbage";
  EXPECT_FALSE(wayland_keyboard_load_keymap(&keyboard, garbage.data(), garbage.size()));
  EXPECT_FALSE(wayland_keyboard_load_keymap(&keyboard, "\0\0", 2));
  EXPECT_EQ(wayland_key(keyboard, A).keysym, static_cast<uint32_t>(XKB_KEY_a));

  int fd = memfd_create("keymap", 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, garbage.data(), garbage.size()), static_cast<ssize_t>(garbage.size()));
  EXPECT_FALSE(wayland_keyboard_load_keymap_fd(&keyboard, 0, fd, 4096));  // format "no keymap"
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  fd = memfd_create("keymap", 0);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(wayland_keyboard_load_keymap_fd(&keyboard, 1, fd, 1 << 20));  // larger than the file
  EXPECT_EQ(wayland_key(keyboard, A).keysym, static_cast<uint32_t>(XKB_KEY_a));
  EXPECT_EQ(wayland_key(keyboard, 0xFFFFFFFFu).keycode, 0u);
  EXPECT_FALSE(wayland_key_repeats(keyboard, LSHIFT));
  EXPECT_TRUE(wayland_key_repeats(keyboard, A));
  wayland_keyboard_close(&keyboard);
}

// The client's own repetition: delay, then the rate; the last key pressed; a stall
// does not make a burst; rate 0 never repeats.
TEST(WaylandKeys, RepeatFollowsTheCompositorsRate) {
  struct Step {
    const char* what;
    int64_t now;
    int32_t due;
  };
  KeyRepeat repeat{};
  key_repeat_info(&repeat, 25, 600);  // sway's default: every 40 ms after 600 ms
  key_repeat_press(&repeat, A, true, 1000);
  const Step steps[] = {{"before the delay", 1599, 0}, {"at the delay", 1600, 1}, {"within a period", 1639, 0},
                        {"next period", 1640, 1},      {"two periods", 1720, 2}, {"a stall", 5000, 4},
                        {"after the stall", 5001, 0}};
  for (const Step& s : steps) EXPECT_EQ(key_repeat_due(&repeat, s.now), s.due) << s.what;
  EXPECT_EQ(key_repeat_wait(repeat, 5001), 39);

  key_repeat_press(&repeat, Q, true, 6000);  // the newer key takes over
  key_repeat_release(&repeat, A);
  EXPECT_EQ(key_repeat_due(&repeat, 6600), 1);
  key_repeat_press(&repeat, LSHIFT, false, 6610);  // a modifier ends it
  EXPECT_EQ(key_repeat_due(&repeat, 9000), 0);
  EXPECT_EQ(key_repeat_wait(repeat, 9000), -1);

  key_repeat_info(&repeat, 0, 100);
  key_repeat_press(&repeat, A, true, 0);
  EXPECT_EQ(key_repeat_due(&repeat, 100000), 0);
  key_repeat_info(&repeat, -5, -5);
  EXPECT_EQ(repeat.rate, 0);
  EXPECT_EQ(repeat.delay, 0);
}

}  // namespace
}  // namespace zv
