// The row loop every blitter shares, and the tables of blitters it is instantiated into.
#pragma once

#include <cstdint>
#include <cstring>

#include "display/blit/blit.h"
#include "display/blit/pixel_formats.h"

namespace zv::blit {

// Source classes and surface types, as table indices.
enum SourceClass : int32_t { SOURCE_INDEXED = 0, SOURCE_16 = 1, SOURCE_32 = 2, SOURCE_CLASSES = 3 };
enum SurfaceType : int32_t { TYPE_8 = 0, TYPE_15 = 1, TYPE_16 = 2, TYPE_24 = 3, TYPE_32 = 4, SURFACE_TYPES = 5 };

// One member in both forms: every dirty row, or listed stretches of rows.
struct BlitMember {
  BlitFunction rows;
  SpanBlitFunction spans;
};

// One member per (source class, surface type, order 0 red-high / 1 red-low); empty where
// the set has none (a vector set then falls back to the plain member).
struct BlitSet {
  BlitMember member[SOURCE_CLASSES][SURFACE_TYPES][2];
};

const BlitSet& plain_blitters();
// Null when the build or the processor has no such set.
const BlitSet* sse2_blitters();
const BlitSet* avx2_blitters();
const BlitSet* avx512_blitters();
const BlitSet* simd128_blitters();  // WebAssembly's 128-bit vectors

// What a member prepares once per call.
struct RowContext {
  const uint32_t* lookup;   // the source's palette, or the converted palette below
  int32_t copy_bytes;       // for the copy member
  uint32_t converted[256];  // the palette already in the surface's layout
  // The converted palette split into byte planes, for members that look bytes up by vector.
  alignas(64) uint8_t planes[4][256];
};

// A member supplies:
//   static constexpr int32_t source_bytes, dest_bytes;   dest_bytes 0: a copy of the source
//   static bool prepare(const BlitSource&, RowContext&);   false: nothing can be drawn
//   static void row(const uint8_t* source, uint8_t* destination, int32_t width, const RowContext&);
// Whether the member can read the source without going past its rows.
template <class Member>
bool readable(const BlitSource& s) {
  if (!s.pixels || !s.dirty) return false;
  if (s.width <= 0 || s.height <= 0 || s.scanline_size <= 0) return false;
  if (s.bytes_per_pixel != 1 && s.bytes_per_pixel != 2 && s.bytes_per_pixel != 4) return false;
  // A member converts one pixel size; the copy takes any.
  if (Member::dest_bytes != 0 && s.bytes_per_pixel != Member::source_bytes) return false;
  // A pitch shorter than a row of pixels would read past the page.
  return s.pitch >= 0 && int64_t{s.pitch} >= int64_t{s.width} * s.bytes_per_pixel;
}

template <class Member>
void blit_rows(const BlitSource& s, uint8_t* destination, int32_t destination_pitch) {
  if (!destination || !readable<Member>(s)) return;
  const int32_t repeat = s.scanline_size;
  RowContext context;
  if (!Member::prepare(s, context)) return;
  for (int32_t y = 0; y < s.height; ++y) {
    if (!s.dirty[y]) continue;
    const uint8_t* source = s.pixels + intptr_t{y} * s.pitch;
    for (int32_t r = 0; r < repeat; ++r) {
      uint8_t* row = destination + (intptr_t{y} * repeat + r) * intptr_t{destination_pitch};
      Member::row(source, row, s.width, context);
    }
  }
}

template <class Member>
void blit_spans(const BlitSource& s, uint8_t* destination, int32_t destination_pitch, const RowSpan* spans,
                int32_t count) {
  if (!destination || !spans || !readable<Member>(s)) return;
  const int32_t repeat = s.scanline_size;
  // A copy moves whole source pixels, whatever their size.
  const int32_t bytes = s.bytes_per_pixel;
  const int32_t dest_bytes = Member::dest_bytes ? Member::dest_bytes : bytes;
  RowContext context;
  if (!Member::prepare(s, context)) return;
  for (int32_t i = 0; i < count; ++i) {
    const RowSpan& span = spans[i];
    const int32_t x0 = span.x0 < 0 ? 0 : span.x0, x1 = span.x1 > s.width ? s.width : span.x1;
    if (span.row < 0 || span.row >= s.height || x1 <= x0) continue;
    const uint8_t* source = s.pixels + intptr_t{span.row} * s.pitch + intptr_t{x0} * bytes;
    if (Member::dest_bytes == 0) context.copy_bytes = (x1 - x0) * bytes;
    for (int32_t r = 0; r < repeat; ++r) {
      uint8_t* row = destination + (intptr_t{span.row} * repeat + r) * intptr_t{destination_pitch} +
                     intptr_t{x0} * dest_bytes;
      Member::row(source, row, x1 - x0, context);
    }
  }
}

template <class Member>
constexpr BlitMember member_of{&blit_rows<Member>, &blit_spans<Member>};

// Copies pitch bytes per row: the framebuffer already has the surface's layout.
struct CopyMember {
  static constexpr int32_t source_bytes = 1, dest_bytes = 0;
  static bool prepare(const BlitSource& s, RowContext& context) {
    context.copy_bytes = s.pitch;
    return true;
  }
  static void row(const uint8_t* source, uint8_t* destination, int32_t, const RowContext& context) {
    std::memcpy(destination, source, static_cast<size_t>(context.copy_bytes));
  }
};

// The palette a plain member of this pair reads, if any.
template <Format Source>
bool plain_lookup(const BlitSource& s, RowContext& context) {
  context.lookup = Source.bytes == 1 ? s.palette : nullptr;
  return Source.bytes != 1 || s.palette != nullptr;
}

template <Format Source, Format Dest, bool RedLow>
struct PlainMember {
  static constexpr int32_t source_bytes = Source.bytes, dest_bytes = Dest.bytes;
  static bool prepare(const BlitSource& s, RowContext& context) { return plain_lookup<Source>(s, context); }
  static void row(const uint8_t* source, uint8_t* destination, int32_t width, const RowContext& context) {
    convert_row<Source, Dest, RedLow>(source, destination, width, context.lookup);
  }
};

}  // namespace zv::blit
