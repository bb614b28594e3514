// Virtual-key numbers: the keyboard's keys as the host, the key tables and the console
// name them, independent of layout. One name per key; bindings for window systems with
// other key numbers translate into these.
#pragma once

#include <cstdint>

namespace zv {

// The VKEY_ prefix keeps clear of the system headers' own macros for the same keys.
constexpr uint32_t VKEY_BACK = 0x08;
constexpr uint32_t VKEY_TAB = 0x09;
constexpr uint32_t VKEY_RETURN = 0x0D;
constexpr uint32_t VKEY_SHIFT = 0x10;    // either Shift
constexpr uint32_t VKEY_CONTROL = 0x11;  // either Ctrl
constexpr uint32_t VKEY_ALT = 0x12;      // either Alt
constexpr uint32_t VKEY_PAUSE = 0x13;
constexpr uint32_t VKEY_ESCAPE = 0x1B;
constexpr uint32_t VKEY_SPACE = 0x20;
constexpr uint32_t VKEY_NUMPAD0 = 0x60;
constexpr uint32_t VKEY_NUMPAD9 = 0x69;
constexpr uint32_t VKEY_F1 = 0x70;
constexpr uint32_t VKEY_F4 = 0x73;
constexpr uint32_t VKEY_F10 = 0x79;
constexpr uint32_t VKEY_LEFT_SHIFT = 0xA0;
constexpr uint32_t VKEY_RIGHT_SHIFT = 0xA1;
constexpr uint32_t VKEY_LEFT_CONTROL = 0xA2;
constexpr uint32_t VKEY_RIGHT_CONTROL = 0xA3;
constexpr uint32_t VKEY_LEFT_ALT = 0xA4;
constexpr uint32_t VKEY_RIGHT_ALT = 0xA5;

}  // namespace zv
