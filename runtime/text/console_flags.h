// Flags of the console-style statements, the same whether the console or the graphics
// screen carries them out.
#pragma once

#include <cstdint>

namespace zv {

// Flags of the print operations
constexpr int32_t PRINT_NEWLINE_ONLY = 8;  // with length 0: carry out a pending line feed

// Clear modes
constexpr int32_t CLEAR_WHOLE_SCREEN = 0;
constexpr int32_t CLEAR_VIEW = 1;
constexpr int32_t CLEAR_TEXT_WINDOW = 2;

// set_color flags
constexpr int32_t COLOR_KEEP_FOREGROUND = 1;
constexpr int32_t COLOR_KEEP_BACKGROUND = 2;

}  // namespace zv
