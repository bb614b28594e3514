// The control characters Ctrl types, as the Windows US layout gives them: what a binding
// reports as the character of a key pressed with Ctrl.
#pragma once

#include <cstdint>

namespace zv {

// The control character of Ctrl (with Shift or not) and the virtual key; 0 for none.
uint8_t control_character(uint32_t vk, bool shift);

}  // namespace zv
