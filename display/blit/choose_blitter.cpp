/*
 * Maps the current screen's depth and a surface type to one conversion member, taking it from the
 * widest vector set at or below the CPU's level that has one when the screen's GS_MMX flag is set,
 * and from the plain set otherwise. shown_page packages the visible page in the form those members
 * read. Both public choosers go through the same member choice, so a row blitter and its span form
 * come from the same set.
 */
#include "display/blit/row_loop.h"
#include "runtime/cpu.h"
#include "gfx/core/screen_access.h"

namespace zv {

BlitSource shown_page(const GraphicsState& gs) {
  return BlitSource{
      .pixels = gs.visible_buffer,
      .pitch = gs.pitch,
      .width = gs.width,
      .height = gs.height,
      .bytes_per_pixel = gs.bytes_per_pixel,
      .scanline_size = gs.scanline_size,
      .dirty = gs.dirty,
      .palette = gs.device_palette,
  };
}

namespace blit {
namespace {

int32_t source_class(int32_t depth) {
  switch (depth) {
    // Depths 1, 2, 4 and 8 all take the indexed member; any depth not listed gives -1, which makes
    // both choosers return null.
    case 1: case 2: case 4: case 8: return SOURCE_INDEXED;
    case 15: case 16: return SOURCE_16;
    case 24: case 32: return SOURCE_32;
    default: return -1;
  }
}

int32_t surface_type(int32_t type) {
  switch (type) {
    case 8: return TYPE_8;
    case 15: return TYPE_15;
    case 16: return TYPE_16;
    case 24: return TYPE_24;
    case 32: return TYPE_32;
    default: return -1;
  }
}

const BlitSet* set_of_level(int32_t level) {
  switch (level) {
    case SIMD_AVX512: return avx512_blitters();
    case SIMD_AVX2: return avx2_blitters();
    // The SSE2 level uses the SSE2 set when that returns non-null, and the 128-bit set otherwise.
    case SIMD_SSE2: return sse2_blitters() ? sse2_blitters() : simd128_blitters();
    default: return nullptr;
  }
}

// The member for (type, red_low) on the current screen, or an empty one.
BlitMember choose_member(int32_t type, int32_t red_low) {
  // Any other red_low yields an empty member, so both choosers return null.
  if (red_low != 0 && red_low != 1) return {};
  const GraphicsState* gs = current_screen;
  if (!gs) return {};
  int32_t source = source_class(gs->depth), surface = surface_type(type);
  if (source < 0 || surface < 0) return {};
  BlitMember plain = plain_blitters().member[source][surface][red_low];
  // The plain member decides what is possible: if it has no row function, no vector set is
  // consulted, so the result stays empty.
  if (!plain.rows || !(gs->flags & GS_MMX)) return plain;
  // A set without this member leaves it to the next narrower one.
  for (int32_t level = simd_level(); level > SIMD_NONE; --level) {
    const BlitSet* set = set_of_level(level);
    if (set && set->member[source][surface][red_low].rows) return set->member[source][surface][red_low];
  }
  return plain;
}

}  // namespace
}  // namespace blit

BlitFunction choose_blitter(int32_t type, int32_t red_low) { return blit::choose_member(type, red_low).rows; }

SpanBlitFunction choose_span_blitter(int32_t type, int32_t red_low) {
  return blit::choose_member(type, red_low).spans;
}

}  // namespace zv
