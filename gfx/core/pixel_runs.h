// Where a row of pixels stops holding one value, or stops matching another row. The clear
// uses it to leave pixels that already hold the background alone; the display side to
// learn in one pass that a row of one colour still is that colour, and where two rows
// first and last differ. Rows start on a pixel and pixels are 1, 2 or 4 bytes, so a
// repeated pixel is one 8-byte pattern at every 8-byte step of the row.
#pragma once

#include <cstdint>

namespace zv {

// The 8 bytes of `bytes_per_pixel` (1, 2 or 4) bytes of pixel repeated.
uint64_t repeat_pixel(const uint8_t* pixel, int32_t bytes_per_pixel);

// The first and the last of `count` pixels whose bytes differ from the pattern's; count
// and -1 when none does.
int32_t first_pixel_not(const uint8_t* row, int32_t count, int32_t bytes_per_pixel, uint64_t pattern);
int32_t last_pixel_not(const uint8_t* row, int32_t count, int32_t bytes_per_pixel, uint64_t pattern);

// The first and the last byte of n in which a and b differ; n and -1 when none does.
int32_t first_byte_differing(const uint8_t* a, const uint8_t* b, int32_t n);
int32_t last_byte_differing(const uint8_t* a, const uint8_t* b, int32_t n);

}  // namespace zv
