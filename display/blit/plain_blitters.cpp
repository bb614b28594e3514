// The plain set: one scalar member per (source class, surface type, order).
#include "display/blit/row_loop.h"

namespace zv::blit {

namespace {

// Each cell holds the row-loop and span-loop entry points of one scalar PlainMember; RedLow picks
// the second entry of a pair.
template <Format Source, Format Dest, bool RedLow>
constexpr BlitMember plain = member_of<PlainMember<Source, Dest, RedLow>>;
// Used where the source already has the surface's layout in red-high order: it copies the source's
// pitch bytes per row, or only a span's bytes.
constexpr BlitMember COPY = member_of<CopyMember>;

constexpr Format I = FORMAT_INDEXED, P16 = FORMAT_565, P32 = FORMAT_8888;

// Rows: source class; columns: surface type 8, 15, 16, 24, 32; pairs: red-high, red-low.
constexpr BlitSet PLAIN_SET{{
    {{COPY, COPY},
     {plain<I, FORMAT_555, false>, plain<I, FORMAT_555, true>},
     {plain<I, FORMAT_565, false>, plain<I, FORMAT_565, true>},
     {plain<I, FORMAT_888, false>, plain<I, FORMAT_888, true>},
     {plain<I, FORMAT_8888, false>, plain<I, FORMAT_8888, true>}},
    {{{}, {}},
     {plain<P16, FORMAT_555, false>, plain<P16, FORMAT_555, true>},
     {COPY, plain<P16, FORMAT_565, true>},
     {plain<P16, FORMAT_888, false>, plain<P16, FORMAT_888, true>},
     {plain<P16, FORMAT_8888, false>, plain<P16, FORMAT_8888, true>}},
    {{{}, {}},
     {plain<P32, FORMAT_555, false>, plain<P32, FORMAT_555, true>},
     {plain<P32, FORMAT_565, false>, plain<P32, FORMAT_565, true>},
     {plain<P32, FORMAT_888, false>, plain<P32, FORMAT_888, true>},
     {COPY, plain<P32, FORMAT_8888, true>}},
}};

}  // namespace

// Returned by reference, so never null, unlike the faster sets; its 16- and 32-bit rows leave the
// 8-bit cells empty.
const BlitSet& plain_blitters() { return PLAIN_SET; }

}  // namespace zv::blit
