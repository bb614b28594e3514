// Run and difference searches against a pixel-by-pixel reference, on rows of every length
// up to a few chunks, at every vector level, with the differences at random places and at
// the ends.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "gfx/core/pixel_runs.h"
#include "runtime/cpu.h"

namespace {

using zv::SimdLevel;

int32_t reference_first(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int32_t step) {
  for (size_t i = 0; i < a.size(); i += static_cast<size_t>(step))
    if (std::memcmp(&a[i], &b[i], static_cast<size_t>(step)) != 0) return static_cast<int32_t>(i) / step;
  return static_cast<int32_t>(a.size()) / step;
}

int32_t reference_last(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int32_t step) {
  for (size_t i = a.size(); i >= static_cast<size_t>(step); i -= static_cast<size_t>(step))
    if (std::memcmp(&a[i - step], &b[i - step], static_cast<size_t>(step)) != 0) return static_cast<int32_t>(i) / step - 1;
  return -1;
}

TEST(PixelRuns, FindTheSameEdgesAsAPixelByPixelSearch) {
  for (SimdLevel level : {zv::SIMD_NONE, zv::SIMD_SSE2, zv::SIMD_AVX2}) {
    zv::force_simd_level(level);
    for (uint32_t seed = 1; seed <= 600; ++seed) {
      std::mt19937 rng(seed);
      constexpr int32_t SIZES[] = {1, 2, 4};
      const int32_t bytes = SIZES[seed % 3];
      const int32_t count = static_cast<int32_t>(rng() % 300);
      // A row of one pixel value, its copy, and a few changes: none, random, or at an end.
      uint8_t pixel[4];
      for (auto& p : pixel) p = static_cast<uint8_t>(rng());
      std::vector<uint8_t> row(static_cast<size_t>(count) * bytes), plain;
      for (int32_t x = 0; x < count; ++x) std::memcpy(&row[static_cast<size_t>(x) * bytes], pixel, bytes);
      plain = row;
      const int32_t changes = count ? static_cast<int32_t>(rng() % 4) : 0;
      for (int32_t k = 0; k < changes; ++k) {
        const uint32_t where = rng() % 3;
        const size_t at = where == 0 ? 0 : where == 1 ? row.size() - 1 : rng() % row.size();
        row[at] ^= static_cast<uint8_t>(1 + rng() % 255);
      }
      const std::string where = "seed " + std::to_string(seed) + " level " + std::to_string(level);
      const uint64_t pattern = zv::repeat_pixel(pixel, bytes);
      EXPECT_EQ(zv::first_pixel_not(row.data(), count, bytes, pattern), reference_first(row, plain, bytes))
          << where;
      EXPECT_EQ(zv::last_pixel_not(row.data(), count, bytes, pattern), reference_last(row, plain, bytes)) << where;
      const int32_t n = static_cast<int32_t>(row.size());
      EXPECT_EQ(zv::first_byte_differing(row.data(), plain.data(), n), reference_first(row, plain, 1)) << where;
      EXPECT_EQ(zv::last_byte_differing(row.data(), plain.data(), n), reference_last(row, plain, 1)) << where;
    }
  }
  zv::force_simd_level(-1);
}

}  // namespace
