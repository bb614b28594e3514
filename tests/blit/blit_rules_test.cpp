// The fixed values and choices of the conversion rules, and bad screen records.
#include <gtest/gtest.h>

#include <cstring>

#include "blit_harness.h"
#include "display/blit/pixel_formats.h"
#include "runtime/cpu.h"
#include "gfx/core/screen_access.h"

namespace blit_test {
namespace {

// Every set a test may ask for; each loop skips those that set_available rejects, so a processor
// without AVX-512 still checks the other sets.
constexpr int32_t LEVELS[] = {SET_PLAIN, SET_SSE2, SET_AVX2, SET_AVX512};

// Converts one row of one pixel-sized source through every available set; returns the
// first 4 output bytes as a little-endian word.
std::vector<uint32_t> convert_single(Scene& scene, int32_t type, int32_t red_low) {
  // Holds one word per runnable set, in LEVELS order, so each EXPECT on the result holds every set
  // to the same value.
  std::vector<uint32_t> results;
  for (int32_t level : LEVELS) {
    if (!set_available(level)) continue;
    // Installed on every pass because choose_in_set reads the current screen, not a scene handed
    // to it.
    scene.install();
    zv::BlitFunction blit = choose_in_set(level, type, red_low);
    EXPECT_NE(blit, nullptr);
    if (!blit) continue;
    // 160 bytes is one row of 40 four-byte pixels and is also passed as the pitch; the zero fill
    // means bytes the member does not write read back as 0.
    uint8_t out[160] = {};
    blit(scene.source(), out, 160);
    uint32_t word;
    std::memcpy(&word, out, 4);
    results.push_back(word);
  }
  return results;
}

// Fills every pixel of a row long enough for the vector blocks with one value.
Scene uniform_scene(int32_t depth, uint32_t pixel) {
  // Width 40, one row, one scanline; the loop stops before a partial pixel and copies the low
  // bytes of pixel, so 0xFFFF fills each 2-byte pixel of a 16-bit page.
  Scene scene(depth, 40, 1, 1);
  for (size_t i = 0; i + scene.gs.bytes_per_pixel <= scene.page.size(); i += scene.gs.bytes_per_pixel)
    std::memcpy(&scene.page[i], &pixel, scene.gs.bytes_per_pixel);
  return scene;
}

// 0xFFFF is 31, 63 and 31 in its 5-6-5 fields; shifted up with no fill of the low bits they become
// 0xF8, 0xFC and 0xF8, hence 0xF8FCF8 with a zero top byte.
TEST(BlitRules, SixteenBitWhiteKeepsZerosBelowTheFields) {
  Scene scene = uniform_scene(16, 0xFFFF);
  for (uint32_t v : convert_single(scene, 32, 0)) EXPECT_EQ(v, 0xF8FCF8u);
  for (uint32_t v : convert_single(scene, 24, 0)) EXPECT_EQ(v & 0xFFFFFF, 0xF8FCF8u);
}

// Red-high puts the palette red's five bits at bits 10-14 (0x7C00), red-low at bits 0-4 (0x001F).
TEST(BlitRules, PaletteRedInFifteenBitOrders) {
  Scene scene(8, 16, 1, 1);
  scene.palette[7] = 0x0000FF;  // red 255, green 0, blue 0
  std::memset(scene.page.data(), 7, scene.page.size());
  for (uint32_t v : convert_single(scene, 15, 0)) EXPECT_EQ(v & 0xFFFF, 0x7C00u);
  for (uint32_t v : convert_single(scene, 15, 1)) EXPECT_EQ(v & 0xFFFF, 0x001Fu);
}

// From 0x..123456 the bytes 0x12, 0x34 and 0x56 keep 5, 6 and 5 bits: (2 << 11) | (13 << 5) | 10 =
// 0x11AA; the top byte, 0xFF or 0x00, changes neither that nor the 24-bit 0x123456.
TEST(BlitRules, FourthByteNeverReachesNarrowerOutputs) {
  for (uint32_t pixel : {0xFF123456u, 0x00123456u}) {
    Scene scene = uniform_scene(32, pixel);
    for (uint32_t v : convert_single(scene, 16, 0)) EXPECT_EQ(v & 0xFFFF, 0x11AAu);
    for (uint32_t v : convert_single(scene, 24, 0)) EXPECT_EQ(v & 0xFFFFFF, 0x123456u);
  }
  // The plain copy keeps it.
  Scene scene = uniform_scene(32, 0xFF123456u);
  for (uint32_t v : convert_single(scene, 32, 0)) EXPECT_EQ(v, 0xFF123456u);
}

// Entries 0-255 widen a 16-bit pixel's low byte (its low 5-bit field and low green bits) and
// entries 256-511 its high byte; red_low swaps which output byte each 5-bit field reaches. ASSERT
// stops at the first wrong entry and prints its index.
TEST(BlitRules, ConversionTablesOfBothOrders) {
  for (int32_t red_low : {0, 1}) {
    const uint32_t* table =
        red_low ? zv::blit::CONVERSION_TABLE<true>.entry : zv::blit::CONVERSION_TABLE<false>.entry;
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t low = red_low ? ((i & 0x1F) << 19) | ((i & 0xE0) << 5) : ((i & 0x1F) << 3) | ((i & 0xE0) << 5);
      uint32_t high = red_low ? ((i & 0x07) << 13) | (i & 0xF8) : ((i & 0x07) << 13) | ((i & 0xF8) << 16);
      ASSERT_EQ(table[i], low) << i;
      ASSERT_EQ(table[256 + i], high) << i;
    }
  }
}

// Choosing one order must not change what a blitter chosen earlier for the other produces.
TEST(BlitRules, BlittersOfBothOrdersLiveSideBySide) {
  // Both orders are chosen before either runs, so a choice that overwrote state shared with the
  // earlier member would show. 0xF800 fills only the top 5-bit field, which lands in the low
  // output byte for red-low and the third byte for red-high; index 39 is the row's last pixel.
  Scene scene = uniform_scene(16, 0xF800);  // pure red
  scene.install();
  for (int32_t level : LEVELS) {
    if (!set_available(level)) continue;
    zv::BlitFunction red_low = choose_in_set(level, 32, 1);
    zv::BlitFunction red_high = choose_in_set(level, 32, 0);
    ASSERT_TRUE(red_low && red_high);
    uint32_t low_out[40] = {}, high_out[40] = {};
    red_low(scene.source(), reinterpret_cast<uint8_t*>(low_out), 160);
    red_high(scene.source(), reinterpret_cast<uint8_t*>(high_out), 160);
    EXPECT_EQ(low_out[39], 0x0000F8u) << set_name(level);
    EXPECT_EQ(high_out[39], 0xF80000u) << set_name(level);
  }
}

// With no current screen nothing is chosen. Type 8 is refused on 16- and 32-bit screens in both
// orders; on an 8-bit screen the listed types, red_low outside 0-1 and the first list of depths
// are refused. The depth is edited on the installed record, which choose_blitter reads.
TEST(BlitRules, PairsThatCannotBeServedGiveNone) {
  zv::current_screen = nullptr;
  EXPECT_EQ(zv::choose_blitter(32, 0), nullptr);
  for (int32_t depth : {16, 32}) {
    Scene scene(depth, 4, 1, 1);
    scene.install();
    EXPECT_EQ(zv::choose_blitter(8, 0), nullptr);
    EXPECT_EQ(zv::choose_blitter(8, 1), nullptr);
  }
  Scene scene(8, 4, 1, 1);
  scene.install();
  for (int32_t type : {0, 1, 4, 12, 17, 23, 25, 33, -16}) EXPECT_EQ(zv::choose_blitter(type, 0), nullptr) << type;
  for (int32_t red_low : {-1, 2}) EXPECT_EQ(zv::choose_blitter(16, red_low), nullptr);
  for (int32_t depth : {0, 3, 5, 7, 12, 31, 64, -8}) {
    scene.gs.depth = depth;
    EXPECT_EQ(zv::choose_blitter(16, 0), nullptr) << depth;
  }
  for (int32_t depth : {1, 2, 4, 8, 15, 16, 24, 32}) {
    scene.gs.depth = depth;
    EXPECT_NE(zv::choose_blitter(32, 0), nullptr) << depth;
  }
}

// The SSE2 and AVX2 choices for 32 to 16 bits must differ from the plain one; AVX-512 is not held
// to this here.
TEST(BlitRules, FasterSetOnlyWithVectorRoutinesInUse) {
  Scene scene(32, 8, 1, 1);
  scene.install();
  zv::BlitFunction plain = choose_in_set(SET_PLAIN, 16, 0);
  for (int32_t level : {SET_SSE2, SET_AVX2})
    if (set_available(level)) {
      EXPECT_NE(choose_in_set(level, 16, 0), plain) << set_name(level);
    }
  // The copy member serves every set.
  EXPECT_EQ(choose_in_set(SET_SSE2, 32, 0), choose_in_set(SET_PLAIN, 32, 0));
}

// A width of 1 writes exactly one 16-bit pixel per produced row, for every source and set.
TEST(BlitRules, WidthOneWritesTwoBytesPerDirtyRow) {
  // Width 1, 3 page rows and 2 scanlines make 6 output rows at pitch 8. Page rows 0 and 2 are
  // dirty, so output rows 0-1 and 4-5 get their first 2 bytes and every other byte keeps 0xEE.
  for (int32_t depth : {8, 16, 32})
    for (int32_t type : {15, 16})
      for (int32_t level : LEVELS) {
        if (!set_available(level)) continue;
        Scene scene(depth, 1, 3, 2);
        scene.dirty = {1, 0, 1, 0, 0, 0};
        scene.install();
        zv::BlitFunction blit = choose_in_set(level, type, 1);
        ASSERT_NE(blit, nullptr);
        std::vector<uint8_t> surface(6 * 8, 0xEE);
        blit(scene.source(), surface.data(), 8);
        for (int32_t row = 0; row < 6; ++row)
          for (int32_t b = 0; b < 8; ++b) {
            bool written = (row == 0 || row == 1 || row == 4 || row == 5) && b < 2;
            EXPECT_EQ(surface[row * 8 + b] != 0xEE, written) << "depth " << depth << " row " << row << " byte " << b;
          }
      }
}

// Records no real screen would have must not make a member read or write out of bounds.
TEST(BlitRules, BrokenScreenRecordsDrawNothing) {
  // run calls each member twice, the second time with no destination; every case must leave all
  // 256 canary bytes, which are checked once at the end for the set.
  for (int32_t level : LEVELS) {
    if (!set_available(level)) continue;
    std::vector<uint8_t> surface(256, 0xEE);
    auto run = [&](Scene& scene, int32_t type) {
      zv::BlitFunction blit = choose_in_set(level, type, 0);
      ASSERT_NE(blit, nullptr);
      blit(scene.source(), surface.data(), 64);
      blit(scene.source(), nullptr, 64);
    };
    Scene no_palette(8, 4, 2, 1);
    no_palette.install();
    // Edited after install: source() reads gs at the call, so the member sees the broken record.
    no_palette.gs.device_palette = nullptr;
    run(no_palette, 32);
    Scene no_page(32, 4, 2, 1);
    no_page.install();
    no_page.gs.visible_buffer = nullptr;
    run(no_page, 16);
    Scene short_pitch(32, 4, 2, 1);
    short_pitch.install();
    // Pitch 8 is less than the 16 bytes that a 4-pixel 32-bit row takes.
    short_pitch.gs.pitch = 8;
    run(short_pitch, 16);
    run(short_pitch, 24);
    Scene no_rows(32, 4, 2, 1);
    no_rows.install();
    no_rows.gs.scanline_size = 0;
    run(no_rows, 24);
    no_rows.gs.scanline_size = 1;
    no_rows.gs.dirty = nullptr;
    run(no_rows, 24);
    no_rows.gs.dirty = no_rows.dirty.data();
    no_rows.gs.width = -5;
    run(no_rows, 24);
    // A blitter handed a page of another pixel size than it was chosen for.
    Scene chosen_for_palette(8, 4, 2, 1), wider_page(32, 4, 2, 1);
    chosen_for_palette.install();
    zv::BlitFunction palette_blit = choose_in_set(level, 32, 0);
    ASSERT_NE(palette_blit, nullptr);
    // A member chosen for an 8-bit page is handed a 32-bit page, then the 32-bit member gets the
    // 8-bit page.
    palette_blit(wider_page.source(), surface.data(), 64);
    wider_page.install();
    zv::BlitFunction wide_blit = choose_in_set(level, 16, 0);
    ASSERT_NE(wide_blit, nullptr);
    wide_blit(chosen_for_palette.source(), surface.data(), 64);
    EXPECT_EQ(surface, std::vector<uint8_t>(256, 0xEE)) << set_name(level);
  }
}

}  // namespace
}  // namespace blit_test
