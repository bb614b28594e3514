// The browser's keys as Windows sees them. A key event in a page names the physical key
// (`code`, the same on every layout) and what it types on the visitor's layout (`key`);
// Windows names a key by its scan code, extended flag and virtual key.
#pragma once

#include <cstdint>

namespace zv::platform {

struct DomKey {
  uint8_t scan_code;
  bool extended;
  uint8_t virtual_key;
};

// The key of a physical key name ("KeyA", "ArrowUp", "NumpadEnter"...); false for a name
// Windows has no key for. key is the typed text: a letter there gives the letter's
// virtual key, as the layout does on Windows (the key named "KeyY" types z on a German
// keyboard and is VK_Z there).
bool dom_key(const char* code, const char* key, DomKey* out);

// The one character key types, as a code point; 0 for a named key ("Enter", "Dead"...).
uint32_t dom_key_character(const char* key);

}  // namespace zv::platform
