#include "display/host/control_characters.h"

namespace zv {

// Letters (with or without Shift) and the few keys whose Ctrl column holds one.
uint8_t control_character(uint32_t vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<uint8_t>(vk - 'A' + 1);
  if (shift) {
    if (vk == '6') return 0x1E;
    if (vk == 0xBD) return 0x1F;  // - gives the unit separator with Shift
    return 0;
  }
  switch (vk) {
    case 0xDB: return 0x1B;  // [
    case 0xDD: return 0x1D;  // ]
    case 0xDC: case 0xE2: return 0x1C;  // backslash
    case 0x08: return 0x7F;
    case 0x0D: return 0x0A;
    case 0x1B: return 0x1B;
    case 0x20: return ' ';
    default: return 0;
  }
}

}  // namespace zv
