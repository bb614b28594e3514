// Rules shared by the back-ends that show the picture in a window or a display mode of
// their own: which display depths serve a picture, and which rows one update sends.
#pragma once

#include <cstdint>

namespace zv {

// The other display depth that serves the same picture: 15 and 16 bits pair up, and so do
// 24 and 32; 0 for a depth without a partner.
constexpr int32_t partner_depth(int32_t depth) {
  switch (depth) {
    case 15: return 16;
    case 16: return 15;
    case 24: return 32;
    case 32: return 24;
    default: return 0;
  }
}

// Whether a display mode of mode_bits per pixel serves a request for depth bits.
constexpr bool mode_serves_depth(int32_t depth, int32_t mode_bits) {
  return mode_bits == depth || (mode_bits != 0 && mode_bits == partner_depth(depth));
}

// The first and last set flag among the first `rows` of dirty; false when none is set.
// One update sends that band whole, unchanged rows between included.
bool find_dirty_band(const uint8_t* dirty, int32_t rows, int32_t* first, int32_t* last);

}  // namespace zv
