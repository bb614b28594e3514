#include "gfx/core/pixel_runs.h"

#include <bit>
#include <cstring>

#include "runtime/cpu.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZV_PIXEL_RUNS_X86 1
#endif

namespace zv {

namespace {

// Whole chunks are skipped while they match, four 16-byte or two 32-byte vectors at a
// time where the processor has them; the chunk that differs is then searched byte by byte.
constexpr int32_t CHUNK = 64;

uint64_t load(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Each skip returns the offset of the first chunk from the front that does not match b
// (or the pattern when b is null), or of the first byte past the whole chunks; and from the
// back, the end of the last chunk (ending at `whole`, a multiple of CHUNK) that does not
// match, or 0. One loop per case and vector set, so that the compare stays inside it.
int32_t skip_front_plain(const uint8_t* a, const uint8_t* b, uint64_t pattern, int32_t n) {
  int32_t i = 0;
  for (; i + CHUNK <= n; i += CHUNK) {
    uint64_t d = 0;
    for (int32_t k = 0; k < CHUNK; k += 8) d |= load(a + i + k) ^ (b ? load(b + i + k) : pattern);
    if (d) break;
  }
  return i;
}
int32_t skip_back_plain(const uint8_t* a, const uint8_t* b, uint64_t pattern, int32_t whole) {
  int32_t i = whole;
  for (; i >= CHUNK; i -= CHUNK) {
    uint64_t d = 0;
    for (int32_t k = CHUNK; k > 0; k -= 8) d |= load(a + i - k) ^ (b ? load(b + i - k) : pattern);
    if (d) break;
  }
  return i;
}

#if ZV_PIXEL_RUNS_X86
#define ZV_SSE2 __attribute__((target("sse2")))
#define ZV_AVX2 __attribute__((target("avx2")))
ZV_SSE2 inline __m128i load128(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
ZV_AVX2 inline __m256i load256(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

ZV_SSE2 bool differs_sse2(__m128i d) { return _mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) != 0xFFFF; }
ZV_SSE2 inline __m128i chunk_sse2(const uint8_t* a, const uint8_t* b, __m128i p) {
  __m128i d0, d1;
  if (b) {
    d0 = _mm_or_si128(_mm_xor_si128(load128(a), load128(b)), _mm_xor_si128(load128(a + 16), load128(b + 16)));
    d1 = _mm_or_si128(_mm_xor_si128(load128(a + 32), load128(b + 32)),
                      _mm_xor_si128(load128(a + 48), load128(b + 48)));
  } else {
    d0 = _mm_or_si128(_mm_xor_si128(load128(a), p), _mm_xor_si128(load128(a + 16), p));
    d1 = _mm_or_si128(_mm_xor_si128(load128(a + 32), p), _mm_xor_si128(load128(a + 48), p));
  }
  return _mm_or_si128(d0, d1);
}
ZV_SSE2 int32_t skip_front_sse2(const uint8_t* a, const uint8_t* b, uint64_t pattern, int32_t n) {
  const __m128i p = _mm_set1_epi64x(static_cast<long long>(pattern));
  int32_t i = 0;
  while (i + CHUNK <= n && !differs_sse2(chunk_sse2(a + i, b ? b + i : nullptr, p))) i += CHUNK;
  return i;
}
ZV_SSE2 int32_t skip_back_sse2(const uint8_t* a, const uint8_t* b, uint64_t pattern, int32_t whole) {
  const __m128i p = _mm_set1_epi64x(static_cast<long long>(pattern));
  int32_t i = whole;
  while (i >= CHUNK && !differs_sse2(chunk_sse2(a + i - CHUNK, b ? b + i - CHUNK : nullptr, p))) i -= CHUNK;
  return i;
}

ZV_AVX2 inline __m256i chunk_avx2(const uint8_t* a, const uint8_t* b, __m256i p) {
  if (b) return _mm256_or_si256(_mm256_xor_si256(load256(a), load256(b)),
                                _mm256_xor_si256(load256(a + 32), load256(b + 32)));
  return _mm256_or_si256(_mm256_xor_si256(load256(a), p), _mm256_xor_si256(load256(a + 32), p));
}
ZV_AVX2 int32_t skip_front_avx2(const uint8_t* a, const uint8_t* b, uint64_t pattern,
                                                        int32_t n) {
  const __m256i p = _mm256_set1_epi64x(static_cast<long long>(pattern));
  int32_t i = 0;
  if (b) {
    for (; i + CHUNK <= n; i += CHUNK) {
      const __m256i d = chunk_avx2(a + i, b + i, p);
      if (!_mm256_testz_si256(d, d)) break;
    }
  } else {
    for (; i + CHUNK <= n; i += CHUNK) {
      const __m256i d = chunk_avx2(a + i, nullptr, p);
      if (!_mm256_testz_si256(d, d)) break;
    }
  }
  return i;
}
ZV_AVX2 int32_t skip_back_avx2(const uint8_t* a, const uint8_t* b, uint64_t pattern,
                                                       int32_t whole) {
  const __m256i p = _mm256_set1_epi64x(static_cast<long long>(pattern));
  int32_t i = whole;
  if (b) {
    for (; i >= CHUNK; i -= CHUNK) {
      const __m256i d = chunk_avx2(a + i - CHUNK, b + i - CHUNK, p);
      if (!_mm256_testz_si256(d, d)) break;
    }
  } else {
    for (; i >= CHUNK; i -= CHUNK) {
      const __m256i d = chunk_avx2(a + i - CHUNK, nullptr, p);
      if (!_mm256_testz_si256(d, d)) break;
    }
  }
  return i;
}
#undef ZV_SSE2
#undef ZV_AVX2
#endif

struct Skips {
  int32_t (*front)(const uint8_t*, const uint8_t*, uint64_t, int32_t);
  int32_t (*back)(const uint8_t*, const uint8_t*, uint64_t, int32_t);
};

Skips choose_skips() {
#if ZV_PIXEL_RUNS_X86
  if (simd_level() >= SIMD_AVX2) return {skip_front_avx2, skip_back_avx2};
  if (simd_level() >= SIMD_SSE2) return {skip_front_sse2, skip_back_sse2};
#endif
  return {skip_front_plain, skip_back_plain};
}

// Asked every time, so that a forced vector level takes effect (the level itself is cached).
Skips skips() { return choose_skips(); }

// Byte i of the pattern as it lies in memory.
uint8_t pattern_byte(uint64_t pattern, int32_t i) {
  uint8_t bytes[8];
  std::memcpy(bytes, &pattern, 8);
  return bytes[i & 7];
}

bool byte_differs(const uint8_t* a, const uint8_t* b, uint64_t pattern, int32_t i) {
  return a[i] != (b ? b[i] : pattern_byte(pattern, i));
}

// The difference of the 8 bytes at i (a multiple of 8), and its first and last byte.
uint64_t word_difference(const uint8_t* a, const uint8_t* b, uint64_t pattern, int32_t i) {
  return load(a + i) ^ (b ? load(b + i) : pattern);
}
int32_t first_in_word(uint64_t d) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(d) / 8;
  return std::countl_zero(d) / 8;
}
int32_t last_in_word(uint64_t d) {
  if constexpr (std::endian::native == std::endian::little) return 7 - std::countl_zero(d) / 8;
  return 7 - std::countr_zero(d) / 8;
}

// Bytes of a and b (b: a row, or the pattern when b is null) compared from the front.
int32_t first_byte(const uint8_t* a, const uint8_t* b, uint64_t pattern, int32_t n) {
  int32_t i = skips().front(a, b, pattern, n);
  for (; i + 8 <= n; i += 8)
    if (const uint64_t d = word_difference(a, b, pattern, i)) return i + first_in_word(d);
  for (; i < n; ++i)
    if (byte_differs(a, b, pattern, i)) return i;
  return n;
}

int32_t last_byte(const uint8_t* a, const uint8_t* b, uint64_t pattern, int32_t n) {
  // The bytes past the last whole word, then the words past the last whole chunk, so that
  // chunks and words stay on 8-byte steps from the front.
  const int32_t words_end = n / 8 * 8, whole = n / CHUNK * CHUNK;
  for (int32_t i = n; i > words_end; --i)
    if (byte_differs(a, b, pattern, i - 1)) return i - 1;
  for (int32_t i = words_end; i > whole; i -= 8)
    if (const uint64_t d = word_difference(a, b, pattern, i - 8)) return i - 8 + last_in_word(d);
  for (int32_t i = skips().back(a, b, pattern, whole); i > 0; i -= 8)
    if (const uint64_t d = word_difference(a, b, pattern, i - 8)) return i - 8 + last_in_word(d);
  return -1;
}

}  // namespace

uint64_t repeat_pixel(const uint8_t* pixel, int32_t bytes_per_pixel) {
  uint8_t bytes[8];
  for (int32_t i = 0; i < 8; ++i) bytes[i] = pixel[i % bytes_per_pixel];
  uint64_t pattern;
  std::memcpy(&pattern, bytes, 8);
  return pattern;
}

int32_t first_pixel_not(const uint8_t* row, int32_t count, int32_t bytes_per_pixel, uint64_t pattern) {
  if (count <= 0) return count;
  return first_byte(row, nullptr, pattern, count * bytes_per_pixel) / bytes_per_pixel;
}

int32_t last_pixel_not(const uint8_t* row, int32_t count, int32_t bytes_per_pixel, uint64_t pattern) {
  if (count <= 0) return -1;
  const int32_t at = last_byte(row, nullptr, pattern, count * bytes_per_pixel);
  return at < 0 ? -1 : at / bytes_per_pixel;
}

int32_t first_byte_differing(const uint8_t* a, const uint8_t* b, int32_t n) {
  return n <= 0 ? n : first_byte(a, b, 0, n);
}

int32_t last_byte_differing(const uint8_t* a, const uint8_t* b, int32_t n) {
  return n <= 0 ? -1 : last_byte(a, b, 0, n);
}

}  // namespace zv
