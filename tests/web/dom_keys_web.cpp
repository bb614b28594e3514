// The browser's key names as Windows keys: scan codes from the physical key, virtual keys
// of letters from what the visitor's layout types.
#include <gtest/gtest.h>

#include "platform/web/dom_keys.h"

namespace zv::platform {
namespace {

TEST(DomKeys, PhysicalKeysAndLayouts) {
  struct Case {
    const char* code;
    const char* key;
    bool known;
    DomKey expected;
  };
  const Case cases[] = {
      {"KeyA", "a", true, {0x1E, false, 'A'}},
      {"KeyY", "z", true, {0x15, false, 'Z'}},  // German layout: the key types z and is VK_Z
      {"KeyQ", "Q", true, {0x10, false, 'Q'}},
      {"Semicolon", "m", true, {0x27, false, 'M'}},  // French layout
      {"Semicolon", "\xC3\xB6", true, {0x27, false, 0xBA}},  // German ö keeps the key's own code
      {"Digit1", "!", true, {0x02, false, '1'}},
      {"Digit0", "0", true, {0x0B, false, '0'}},
      {"F1", "F1", true, {0x3B, false, 0x70}},
      {"F10", "F10", true, {0x44, false, 0x79}},
      {"F12", "F12", true, {0x58, false, 0x7B}},
      {"F13", "F13", false, {}},
      {"F0", "F0", false, {}},
      {"ArrowUp", "ArrowUp", true, {0x48, true, 0x26}},
      {"NumpadEnter", "Enter", true, {0x1C, true, 0x0D}},
      {"Numpad7", "Home", true, {0x47, false, 0x67}},
      {"ControlRight", "Control", true, {0x1D, true, 0x11}},
      {"AltLeft", "Alt", true, {0x38, false, 0x12}},
      {"Numpad5", "5", true, {0x4C, false, 0x65}},
      {"Unidentified", "a", false, {}},
      {"", "", false, {}},
      {"KeyAA", "a", false, {}},
  };
  for (const Case& c : cases) {
    DomKey key{};
    EXPECT_EQ(dom_key(c.code, c.key, &key), c.known) << c.code;
    if (!c.known) continue;
    EXPECT_EQ(key.scan_code, c.expected.scan_code) << c.code;
    EXPECT_EQ(key.extended, c.expected.extended) << c.code;
    EXPECT_EQ(key.virtual_key, c.expected.virtual_key) << c.code << " " << c.key;
  }
  DomKey key{};
  EXPECT_FALSE(dom_key(nullptr, "a", &key));
  EXPECT_TRUE(dom_key("KeyB", nullptr, &key));
  EXPECT_EQ(key.virtual_key, 'B');
}

TEST(DomKeys, TypedCharacters) {
  EXPECT_EQ(dom_key_character("a"), 'a');
  EXPECT_EQ(dom_key_character("\xC3\xB6"), 0xF6u);
  EXPECT_EQ(dom_key_character("\xE2\x82\xAC"), 0x20ACu);
  EXPECT_EQ(dom_key_character("Enter"), 0u);  // a named key types nothing
  EXPECT_EQ(dom_key_character(""), 0u);
  EXPECT_EQ(dom_key_character("\xFF"), 0u);
  EXPECT_EQ(dom_key_character("\xC3"), 0u);  // cut short
  EXPECT_EQ(dom_key_character(nullptr), 0u);
}

}  // namespace
}  // namespace zv::platform
