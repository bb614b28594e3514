// Conversion of the shown framebuffer page into the pixel layout of a display surface.
#pragma once

#include <cstdint>

#include "gfx/core/graphics_state.h"

namespace zv {

// What a blitter converts: one page and its dirty flags. A blitter reads nothing else.
struct BlitSource {
  const uint8_t* pixels;     // row 0 of the page
  int32_t pitch;             // bytes from one page row to the next
  int32_t width;             // pixels per row
  int32_t height;            // page rows
  int32_t bytes_per_pixel;   // 1: palette index, 2: 5-6-5, 4: 0xAARRGGBB
  int32_t scanline_size;     // surface rows per page row
  const uint8_t* dirty;      // one flag per page row; rows whose flag is clear are not converted
  const uint32_t* palette;   // 256 colours 0x00BBGGRR, read for palette indices only
};

// The page a screen shows, as its back-end converts it (read under the screen lock).
BlitSource shown_page(const GraphicsState& gs);

// Converts the source rows whose dirty flag is set into the surface rows starting at
// destination, each source row repeated scanline_size times. destination_pitch may be
// negative (bottom-up surfaces). Rows whose flag is clear are not written; the flags are
// not cleared. A source of another pixel size than the blitter was chosen for, or one whose
// pitch is shorter than a row, converts nothing.
using BlitFunction = void (*)(const BlitSource& source, uint8_t* destination, int32_t destination_pitch);

// type: bits per pixel of the surface (8, 15, 16, 24 or 32); red_low: 0 when red is the
// most significant colour field, 1 when it is the least. Returns null when the current
// screen's depth cannot be converted to that type (or no screen is open). Choosing changes
// nothing: any number of blitters for either order can be in use at once.
BlitFunction choose_blitter(int32_t type, int32_t red_low);

// A changed stretch of one source row: pixels x0 .. x1 - 1 of row `row`.
struct RowSpan {
  int32_t row;
  int32_t x0;
  int32_t x1;
};

// Converts only the listed stretches, each into the same place of the surface rows its
// source row fills (scanline_size of them), with the same bytes a BlitFunction writes
// there. Ignores the dirty flags; stretches beyond the page are cut to it.
using SpanBlitFunction = void (*)(const BlitSource& source, uint8_t* destination, int32_t destination_pitch,
                                  const RowSpan* spans, int32_t count);

// The span form of the member choose_blitter picks for the same arguments.
SpanBlitFunction choose_span_blitter(int32_t type, int32_t red_low);

}  // namespace zv
