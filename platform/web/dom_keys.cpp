/*
 * Translates a browser key event's physical key name and typed text into a Windows scan code,
 * extended flag and virtual key. physical_key resolves the name: letters, digits and F1 to F12 by
 * arithmetic on small tables, every other name by a linear, case-sensitive search of DOM_KEYS.
 * dom_key then lets the typed character override the virtual key of letter and punctuation keys,
 * using dom_key_character to decode the typed text as one UTF-8 character.
 */
#include "platform/web/dom_keys.h"

#include <cstring>

namespace zv::platform {

namespace {

struct NamedDomKey {
  const char* code;
  uint8_t scan_code;
  bool extended;
  uint8_t virtual_key;
};

// Keys whose name does not say their virtual key; letters, digits and F1-F12 follow below.
constexpr NamedDomKey DOM_KEYS[] = {
    {"Escape", 0x01, false, 0x1B},       {"Minus", 0x0C, false, 0xBD},        {"Equal", 0x0D, false, 0xBB},
    {"Backspace", 0x0E, false, 0x08},    {"Tab", 0x0F, false, 0x09},          {"BracketLeft", 0x1A, false, 0xDB},
    {"BracketRight", 0x1B, false, 0xDD}, {"Enter", 0x1C, false, 0x0D},        {"ControlLeft", 0x1D, false, 0x11},
    {"Semicolon", 0x27, false, 0xBA},    {"Quote", 0x28, false, 0xDE},        {"Backquote", 0x29, false, 0xC0},
    {"ShiftLeft", 0x2A, false, 0x10},    {"Backslash", 0x2B, false, 0xDC},    {"Comma", 0x33, false, 0xBC},
    {"Period", 0x34, false, 0xBE},       {"Slash", 0x35, false, 0xBF},        {"ShiftRight", 0x36, false, 0x10},
    {"NumpadMultiply", 0x37, false, 0x6A}, {"AltLeft", 0x38, false, 0x12},    {"Space", 0x39, false, 0x20},
    {"CapsLock", 0x3A, false, 0x14},     {"NumLock", 0x45, true, 0x90},       {"ScrollLock", 0x46, false, 0x91},
    {"Numpad7", 0x47, false, 0x67},      {"Numpad8", 0x48, false, 0x68},      {"Numpad9", 0x49, false, 0x69},
    {"NumpadSubtract", 0x4A, false, 0x6D}, {"Numpad4", 0x4B, false, 0x64},    {"Numpad5", 0x4C, false, 0x65},
    {"Numpad6", 0x4D, false, 0x66},      {"NumpadAdd", 0x4E, false, 0x6B},    {"Numpad1", 0x4F, false, 0x61},
    {"Numpad2", 0x50, false, 0x62},      {"Numpad3", 0x51, false, 0x63},      {"Numpad0", 0x52, false, 0x60},
    {"NumpadDecimal", 0x53, false, 0x6E}, {"IntlBackslash", 0x56, false, 0xE2}, {"NumpadEnter", 0x1C, true, 0x0D},
    {"ControlRight", 0x1D, true, 0x11},  {"NumpadDivide", 0x35, true, 0x6F},  {"PrintScreen", 0x37, true, 0x2C},
    {"AltRight", 0x38, true, 0x12},      {"Pause", 0x45, false, 0x13},        {"Home", 0x47, true, 0x24},
    {"ArrowUp", 0x48, true, 0x26},       {"PageUp", 0x49, true, 0x21},        {"ArrowLeft", 0x4B, true, 0x25},
    {"ArrowRight", 0x4D, true, 0x27},    {"End", 0x4F, true, 0x23},           {"ArrowDown", 0x50, true, 0x28},
    {"PageDown", 0x51, true, 0x22},      {"Insert", 0x52, true, 0x2D},        {"Delete", 0x53, true, 0x2E},
    {"MetaLeft", 0x5B, true, 0x5B},      {"MetaRight", 0x5C, true, 0x5C},     {"ContextMenu", 0x5D, true, 0x5D},
};

// Scan codes of the letter keys A to Z, of the digits 1 to 9 and 0 follow each other.
constexpr uint8_t LETTER_SCAN_CODES[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// F1 to F10 have consecutive scan codes; F11 and F12 sit apart at 0x57 and 0x58.
constexpr uint8_t F_KEY_SCAN_CODES[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58};

bool starts_with(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool physical_key(const char* code, DomKey* out) {
  const size_t length = std::strlen(code);
  // "KeyA" gives LETTER_SCAN_CODES[0] = 0x1E and the virtual key 'A' (0x41); letters and digits
  // take their ASCII code as virtual key.
  if (length == 4 && starts_with(code, "Key") && code[3] >= 'A' && code[3] <= 'Z') {
    *out = {LETTER_SCAN_CODES[code[3] - 'A'], false, static_cast<uint8_t>(code[3])};
    return true;
  }
  // Digit1 gives scan 0x02 and Digit9 0x0A, with Digit0 after them at 0x0B.
  if (length == 6 && starts_with(code, "Digit") && code[5] >= '0' && code[5] <= '9') {
    const int digit = code[5] - '0';
    *out = {static_cast<uint8_t>(digit == 0 ? 0x0B : 0x01 + digit), false, static_cast<uint8_t>(code[5])};
    return true;
  }
  if ((length == 2 || length == 3) && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    const int number = length == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
    // Of three-character names only F10, F11 and F12 pass; "F13" returns false at once, without
    // the table search. "F5" gives scan F_KEY_SCAN_CODES[4] = 0x3F and virtual key 0x6F + 5 =
    // 0x74.
    if (length == 3 && (code[1] != '1' || code[2] < '0' || code[2] > '2')) return false;
    *out = {F_KEY_SCAN_CODES[number - 1], false, static_cast<uint8_t>(0x6F + number)};
    return true;
  }
  for (const NamedDomKey& key : DOM_KEYS) {
    if (std::strcmp(key.code, code) == 0) {
      *out = {key.scan_code, key.extended, key.virtual_key};
      return true;
    }
  }
  return false;
}

}  // namespace

// Decodes one UTF-8 character: the lead byte sets the length and top bits, each following byte
// must be 10xxxxxx. "é" (C3 A9) gives (0x03 << 6) | 0x29 = 0xE9. The continuation check fails on
// the terminator, so a short string is never read past its end.
uint32_t dom_key_character(const char* key) {
  if (!key) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(key);
  uint32_t code_point = 0;
  int32_t length = 0;
  if (bytes[0] < 0x80) code_point = bytes[0], length = 1;
  else if ((bytes[0] & 0xE0) == 0xC0) code_point = bytes[0] & 0x1F, length = 2;
  else if ((bytes[0] & 0xF0) == 0xE0) code_point = bytes[0] & 0x0F, length = 3;
  else if ((bytes[0] & 0xF8) == 0xF0) code_point = bytes[0] & 0x07, length = 4;
  else return 0;
  for (int32_t i = 1; i < length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (bytes[i] & 0x3F);
  }
  // "Enter" decodes 'E' but bytes[1] is 'n', so any text longer than one character gives 0.
  if (code_point == 0 || bytes[length] != 0) return 0;  // empty, or a name such as "Enter"
  return code_point;
}

// A null code or out, or an unknown name, gives false. out is filled from the physical key first;
// a null key decodes to 0 and leaves it as is.
bool dom_key(const char* code, const char* key, DomKey* out) {
  if (!code || !out || !physical_key(code, out)) return false;
  // The layout decides which letter a key types, and so its virtual key.
  const uint32_t typed = dom_key_character(key);
  const uint8_t vk = out->virtual_key;
  // Lowercase and uppercase typed letters map alike, so Shift does not change the virtual key;
  // typed text that is not an ASCII letter, such as a digit or "ö", keeps the physical key's
  // virtual key.
  const bool layout_key = (vk >= 'A' && vk <= 'Z') || (vk >= 0xBA && vk <= 0xE2);  // letters and punctuation
  if (layout_key) {
    if (typed >= 'a' && typed <= 'z') out->virtual_key = static_cast<uint8_t>(typed - 'a' + 'A');
    else if (typed >= 'A' && typed <= 'Z') out->virtual_key = static_cast<uint8_t>(typed);
  }
  return true;
}

}  // namespace zv::platform
