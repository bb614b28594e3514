/*
 * Decides how the GDI driver gets a page into a window, and supplies the one conversion it
 * implements itself. gdi_choose_conversion picks a kind from the flags, depth, width and scanline
 * repetition. It takes the blitter from the caller's chooser and sizes the aligned buffer.
 * gdi_span_conversion gives the span form of the same choice for change-filtered updates. The
 * alpha-clear copy runs through the shared row loop, both as a whole-page blit and as a span blit.
 */
#include "display/gdi/gdi_rules.h"

#include <cstring>

#include "display/blit/row_loop.h"

namespace zv {

namespace {

// Rounds up to a multiple of 4, e.g. 13 -> 16, while 16 stays 16.
constexpr int32_t round_up_4(int32_t n) { return (n + 3) & ~3; }

}  // namespace

GdiConversion gdi_choose_conversion(int32_t flags, int32_t depth, int32_t width, int32_t pitch, int32_t scanline_size,
                                    BlitterChooser choose) {
  GdiConversion c{GDI_DIRECT, nullptr, 0, 0};
  // Tested first, so a shaped 32-bit window gets GDI_ALPHA_CLEAR even when its width would also
  // call for GDI_COPY.
  if ((flags & SCREEN_SHAPED_WINDOW) && depth == 32) {
    c.kind = GDI_ALPHA_CLEAR;
    c.blit = gdi_alpha_clear_blit;
  } else if (depth == 16) {
    c.kind = GDI_TO_555;
    // A null chooser leaves blit null, which the driver's choose_conversion treats as failure.
    c.blit = choose ? choose(15, 0) : nullptr;
  } else if ((depth == 8 || depth == 32) && (width % 4 != 0 || scanline_size > 1)) {
    c.kind = GDI_COPY;
    c.blit = choose ? choose(depth, 0) : nullptr;
  }
  if (c.kind != GDI_DIRECT) {
    // Window rows start on 4-byte boundaries.
    c.buffer_pitch = round_up_4(pitch);
    // Example: width 321 at depth 16 gives 324 * 2 = 648 bytes per row; a pitch of 642 becomes
    // 644.
    c.buffer_row_bytes = round_up_4(width) * (depth / 8);
  }
  return c;
}

SpanBlitFunction gdi_span_conversion(GdiConversionKind kind, int32_t depth) {
  switch (kind) {
    case GDI_ALPHA_CLEAR: return gdi_alpha_clear_spans;
    // Type 15 matches the whole-page blitter chosen for GDI_TO_555, but comes from
    // choose_span_blitter rather than the caller's chooser.
    case GDI_TO_555: return choose_span_blitter(15, 0);
    case GDI_COPY: return choose_span_blitter(depth, 0);
    default: return nullptr;
  }
}

namespace {

// Shaped windows key on the colour alone, so the byte above it must not leak into the window.
struct AlphaClearMember {
  static constexpr int32_t source_bytes = 4, dest_bytes = 4;
  static bool prepare(const BlitSource&, blit::RowContext&) { return true; }
  static void row(const uint8_t* source, uint8_t* destination, int32_t width, const blit::RowContext&) {
    for (int32_t x = 0; x < width; ++x) {
      uint32_t pixel;
      // memcpy reads and writes the pixel without assuming 4-byte alignment of either row.
      std::memcpy(&pixel, source + 4 * x, 4);
      pixel &= 0x00FFFFFFu;
      std::memcpy(destination + 4 * x, &pixel, 4);
    }
  }
};

}  // namespace

void gdi_alpha_clear_blit(const BlitSource& source, uint8_t* destination, int32_t destination_pitch) {
  blit::blit_rows<AlphaClearMember>(source, destination, destination_pitch);
}

void gdi_alpha_clear_spans(const BlitSource& source, uint8_t* destination, int32_t destination_pitch,
                           const RowSpan* spans, int32_t count) {
  blit::blit_spans<AlphaClearMember>(source, destination, destination_pitch, spans, count);
}

}  // namespace zv
