// The faster set of a page: WebAssembly's 128-bit vectors, four pixels to a vector as with
// SSE2. The byte shuffles of wasm do in one step what SSE2 needs shifts and masks for.
#include "display/blit/palette_member.h"
#include "display/blit/row_loop.h"

#if defined(__wasm_simd128__)

#include <wasm_simd128.h>

namespace zv::blit {
namespace {

struct Simd128Ops {
  using V = v128_t;
  static constexpr int32_t lanes = 4;

  static V load(const uint8_t* p) { return wasm_v128_load(p); }
  static void store(uint8_t* p, V v) { wasm_v128_store(p, v); }
  static V and_(V a, V b) { return wasm_v128_and(a, b); }
  static V or_(V a, V b) { return wasm_v128_or(a, b); }

  template <int32_t LaneBits>
  static V splat(uint32_t x) {
    if constexpr (LaneBits == 16) return wasm_i16x8_splat(static_cast<int16_t>(x));
    else return wasm_i32x4_splat(static_cast<int32_t>(x));
  }

  template <int32_t LaneBits, int32_t N>
  static V shift(V v) {
    if constexpr (N == 0) return v;
    else if constexpr (LaneBits == 16 && N > 0) return wasm_i16x8_shl(v, N);
    else if constexpr (LaneBits == 16) return wasm_u16x8_shr(v, -N);
    else if constexpr (N > 0) return wasm_i32x4_shl(v, N);
    else return wasm_u32x4_shr(v, -N);
  }

  static V pack16(V a, V b) { return wasm_i8x16_shuffle(a, b, 0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20, 21, 24, 25, 28, 29); }

  static void widen16(V v, V& lo, V& hi) {
    lo = wasm_u32x4_extend_low_u16x8(v);
    hi = wasm_u32x4_extend_high_u16x8(v);
  }

  // Four pixels into their 12 bytes at the bottom of the vector, the first and third byte
  // of each exchanged when Swap.
  template <bool Swap>
  static V pack3(V v) {
    if constexpr (Swap) return wasm_i8x16_shuffle(v, v, 2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, 0, 0, 0, 0);
    else return wasm_i8x16_shuffle(v, v, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0, 0, 0, 0);
  }

  template <bool Swap>
  static void store24(uint8_t* p, V a, V b, V c, V d) {
    a = pack3<Swap>(a);
    b = pack3<Swap>(b);
    c = pack3<Swap>(c);
    d = pack3<Swap>(d);
    store(p, wasm_i8x16_shuffle(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19));
    store(p + 16, wasm_i8x16_shuffle(b, c, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23));
    store(p + 32, wasm_i8x16_shuffle(c, d, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27));
  }
};

}  // namespace
}  // namespace zv::blit

#include "display/blit/vector_kernels.h"

namespace zv::blit {
namespace {
constexpr BlitSet SIMD128_SET = make_vector_set<Simd128Ops>();
}  // namespace
const BlitSet* simd128_blitters() { return &SIMD128_SET; }
}  // namespace zv::blit

#else

namespace zv::blit {
const BlitSet* simd128_blitters() { return nullptr; }
}  // namespace zv::blit

#endif
