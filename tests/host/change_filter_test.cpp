// What reaches the display through the change filter: the real saver's frames sent to
// recording displays set up as the X11 driver (converted, scaled) and the GDI driver
// (straight from the page, or converted) set them up, with the filter on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "app/saver_harness.h"
#include "display/blit/widen.h"
#include "display/host/change_filter.h"
#include "gfx/core/graphics_state.h"
#include "gfx/text/graphics_text.h"
#include "runtime/strings.h"
#include "runtime/runtime.h"
#include "display/screen_open.h"
#include "gfx/core/screen.h"
#include "gfx/image/put.h"
#include "gfx/image/image.h"
#include "gfx/draw/view.h"
#include "gfx/draw/paint.h"
#include "gfx/draw/line.h"
#include "gfx/core/screen_access.h"

namespace zv {
namespace {

// A display that keeps what it was sent: the driver's conversion target, the scaled
// image (when scaled), and the screen that the rectangles were copied to.
struct RecordingDisplay {
  int32_t type = 32;        // surface type of the conversion; 0: the page goes as it is
  int32_t scale = 1;
  bool filtered = true;
  ChangeFilter filter{};
  SpanBlitFunction convert = nullptr;
  std::vector<uint8_t> converted, image, screen;
  int32_t bytes = 4, converted_pitch = 0, screen_pitch = 0;
  int64_t bytes_sent = 0;
  int32_t sends = 0;
  const GraphicsState* gs = nullptr;

  void open(const GraphicsState& state) {
    gs = &state;
    bytes = type == 0 ? state.bytes_per_pixel : type == 32 ? 4 : 2;
    converted_pitch = state.width * bytes;
    screen_pitch = converted_pitch * scale;
    converted.assign(static_cast<size_t>(converted_pitch) * state.height, 0);
    image.assign(static_cast<size_t>(screen_pitch) * state.height * scale, 0);
    screen.assign(image.size(), 0xEE);
    convert = type ? choose_span_blitter(type, 0) : nullptr;
    ASSERT_TRUE(change_filter_open(&filter, state, filtered));
    ASSERT_EQ(filter.enabled, filtered);
  }
  ~RecordingDisplay() { change_filter_close(&filter); }

  const uint8_t* rows(int32_t* pitch) const {
    if (type == 0) {
      *pitch = gs->pitch;
      return gs->visible_buffer;
    }
    *pitch = converted_pitch;
    return converted.data();
  }

  static void send(const PictureRect& r, void* context) {
    auto& d = *static_cast<RecordingDisplay*>(context);
    int32_t pitch = 0;
    const uint8_t* from = d.rows(&pitch);
    const int32_t s = d.scale;
    const uint8_t* shown = from;
    int32_t shown_pitch = pitch;
    if (s > 1) {
      widen_rows(from + intptr_t{r.y} * pitch + intptr_t{r.x} * d.bytes, pitch,
                 d.image.data() + intptr_t{r.y} * s * d.screen_pitch + intptr_t{r.x} * s * d.bytes, d.screen_pitch,
                 r.width, r.height, d.bytes, s);
      shown = d.image.data();
      shown_pitch = d.screen_pitch;
    }
    for (int32_t y = r.y * s; y < (r.y + r.height) * s; ++y)
      std::memcpy(d.screen.data() + intptr_t{y} * d.screen_pitch + intptr_t{r.x} * s * d.bytes,
                  shown + intptr_t{y} * shown_pitch + intptr_t{r.x} * s * d.bytes,
                  static_cast<size_t>(r.width) * s * d.bytes);
    d.bytes_sent += int64_t{r.width} * s * r.height * s * d.bytes;
    ++d.sends;
  }

  void update() {
    send_changes(&filter, *gs, ChangeTarget{convert, converted.data(), converted_pitch, send, this});
  }
};

// The page converted whole and scaled, as the screen must show it.
std::vector<uint8_t> expected_screen(const GraphicsState& gs, const RecordingDisplay& like) {
  RecordingDisplay d;
  d.type = like.type;
  d.scale = like.scale;
  d.filtered = false;
  d.open(gs);
  std::vector<uint8_t> saved(gs.dirty, gs.dirty + gs.height);
  std::fill(gs.dirty, gs.dirty + gs.height, 1);
  d.update();
  std::copy(saved.begin(), saved.end(), gs.dirty);
  return d.screen;
}

struct DisplaySetup {
  const char* name;
  int32_t type, scale;
};
// X11: converted into the image, at full-screen scales 1, 2 and 5; GDI: straight from
// the page, or converted into its buffer.
constexpr DisplaySetup SETUPS[] = {{"x11", 32, 1}, {"x11 scaled", 32, 2}, {"x11 scaled 5", 32, 5},
                            {"gdi", 0, 1},  {"gdi converted", 15, 1}};

TEST(ChangeFilter, SaverFramesReachTheDisplayAlikeWithAndWithoutTheFilter) {
  for (const DisplaySetup& setup : SETUPS) {
    RecordingDisplay on, off;
    on.type = off.type = setup.type;
    on.scale = off.scale = setup.scale;
    off.filtered = false;
    int32_t checked = 0;
    morv::HarnessOptions options;
    options.seed = 4242;
    options.frames = setup.scale == 5 ? 12 : 60;
    options.on_frame = [&](const morv::HarnessFrame& frame) {
      // Reached as the library reaches it, so that what it knows of the rows is used.
      GraphicsState* gs = current_screen;
      ASSERT_NE(gs, nullptr);
      if (frame.number == 1) {
        on.open(*gs);
        off.open(*gs);
      }
      on.update();
      off.update();
      ASSERT_EQ(on.screen, off.screen) << setup.name << ", frame " << frame.number;
      if (frame.number % 10 == 1) {
        ASSERT_EQ(on.screen, expected_screen(*gs, on)) << setup.name << ", frame " << frame.number;
      }
      std::fill(gs->dirty, gs->dirty + gs->height * gs->scanline_size, 0);  // as the drivers do
      ++checked;
    };
    morv::run_saver(options);
    EXPECT_EQ(checked, options.frames) << setup.name;
    // The saver redraws the whole page each frame, but only the towers move.
    EXPECT_LT(on.bytes_sent * 8, off.bytes_sent) << setup.name;
  }
}

// What the library knows of the shown page's rows (where each may differ from its fill,
// and what was drawn since the display took it) must never miss a write: random drawing,
// text, scrolling, clears, page copies and flips reach the display exactly, and every
// clear leaves only background. Then the program takes the page's memory and writes it
// itself: what it marks reaches the display, and the next clear removes it.
TEST(ChangeFilter, WhatTheLibraryKnowsOfTheRowsNeverMissesAWrite) {
  ASSERT_EQ(screen_set_mode(17, 32, 2, SCREEN_NULL, 0), 0);
  GraphicsState& gs = *current_screen;
  RecordingDisplay d;
  d.open(gs);
  ImageBuffer* image = image_create(53, 66, 0, 0, 0);
  ASSERT_NE(image, nullptr);
  for (int32_t i = 0; i < 12; ++i)
    draw_line(image, float(i * 4), 0.0f, float(52 - i), 65.0f, 0x00102030u * static_cast<uint32_t>(i + 1), LINE_BOX_NONE,
              LINE_STYLE_SOLID, 0);
  std::mt19937 rng(77);
  auto random = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  // Page 0, the work page, holds one colour everywhere.
  auto only_background = [&] {
    for (int32_t i = 4; i < gs.pitch * gs.height; i += 4)
      if (std::memcmp(gs.pages[0] + i, gs.pages[0], 4) != 0) return false;
    return true;
  };
  for (int32_t step = 0; step < 600; ++step) {
    const bool handed_out = step == 450;
    if (handed_out) {
      ASSERT_EQ(graphics_state(), &gs);
    }
    switch (random(step >= 450 ? 10 : 9)) {
      case 0:
        put_image(nullptr, float(random(700) - 30), float(random(460) - 30), image, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN,
                  NOT_GIVEN, 0, PUT_MODE_XOR, put_xor_dispatch, -1, nullptr, 0);
        break;
      case 1:
        set_color(random(16), random(4), 0);
        locate(1 + random(25), 1 + random(80), -1);
        print_string(0, str_temp_wrap_cstr(random(2) ? "morv" : "a longer line of text"), random(2));
        break;
      case 2:
        clear_screen(random(2) ? CLEAR_WHOLE_SCREEN : NOT_GIVEN);
        ASSERT_TRUE(only_background()) << "step " << step;
        break;
      case 3: {
        const int32_t x0 = random(600), y0 = random(360);
        view_set(x0, y0, x0 + random(40), y0 + random(40), 0, 0, VIEW_NO_BORDER | VIEW_NO_FILL);
        clear_screen(CLEAR_VIEW);
        view_set(VIEW_NOT_GIVEN, VIEW_NOT_GIVEN, VIEW_NOT_GIVEN, VIEW_NOT_GIVEN, 0, 0, 0);
        break;
      }
      case 4:
        draw_line(nullptr, float(random(640)), float(random(400)), float(random(640)), float(random(400)),
                  static_cast<uint32_t>(rng()), random(3), LINE_STYLE_SOLID, 0);
        break;
      case 5:
        paint_fill(nullptr, float(random(640)), float(random(400)), static_cast<uint32_t>(rng()), 0xFFFFFFFFu, nullptr, 0, 0);
        break;
      case 6:
        screen_set_pages(1, 0);
        draw_line(nullptr, 0.0f, float(random(400)), 639.0f, float(random(400)), 0x00FF00u, LINE_BOX_FILLED,
                  LINE_STYLE_SOLID, 0);
        screen_set_pages(0, 0);
        if (random(2)) screen_copy_page(1, 0);
        break;
      case 7:
        screen_set_pages(0, random(2));  // the shown page changes, or stays
        break;
      case 8:
        locate(25, 1, -1);
        print_string(0, str_temp_wrap_cstr("scrolls"), 1);
        break;
      default: {
        // The program's own writes, marked as a program marks them.
        const int32_t y = random(gs.height);
        uint8_t* row = gs.pages[0] + intptr_t{y} * gs.pitch;
        for (int32_t i = random(gs.width * 4), n = random(64); n > 0 && i < gs.width * 4; --n, ++i) row[i] ^= 0x5A;
        screen_lock();
        screen_unlock(y, y);
        break;
      }
    }
    if (step % 3 == 0) {
      d.update();
      std::fill(gs.dirty, gs.dirty + gs.height, 0);
      ASSERT_EQ(d.screen, expected_screen(gs, d)) << "step " << step;
    }
  }
  image_destroy(image);
  screen_exit_handler();
}

// A small indexed (or 16- or 32-bit) screen of our own.
struct IndexedScreen {
  GraphicsState gs{};
  std::vector<uint8_t> page, dirty;
  std::vector<uint32_t> palette = std::vector<uint32_t>(256);
  IndexedScreen(int32_t width, int32_t height, int32_t bytes = 1) {
    page.assign(static_cast<size_t>(width) * height * bytes, 0);
    dirty.assign(static_cast<size_t>(height), 0);
    gs.depth = bytes * 8;
    gs.bytes_per_pixel = bytes;
    gs.width = width;
    gs.height = height;
    gs.pitch = width * bytes;
    gs.scanline_size = 1;
    gs.visible_buffer = page.data();
    gs.dirty = dirty.data();
    gs.device_palette = palette.data();
    current_screen = &gs;
  }
  ~IndexedScreen() { current_screen = nullptr; }
};

TEST(ChangeFilter, PaletteChangeResendsEveryRowOfAnIndexedPage) {
  IndexedScreen s(40, 12);
  for (size_t i = 0; i < s.page.size(); ++i) s.page[i] = static_cast<uint8_t>(i % 7);
  for (uint32_t i = 0; i < 256; ++i) s.palette[i] = i * 0x010203u;
  RecordingDisplay d;
  d.open(s.gs);
  std::fill(s.dirty.begin(), s.dirty.end(), 1);
  d.update();
  std::fill(s.dirty.begin(), s.dirty.end(), 0);
  const int64_t whole = d.bytes_sent;
  EXPECT_EQ(whole, 40 * 12 * 4);

  // Same bytes, flagged: nothing goes.
  std::fill(s.dirty.begin(), s.dirty.end(), 1);
  d.update();
  EXPECT_EQ(d.bytes_sent, whole);

  // One new colour, no row flagged: every row goes again, with the new colour.
  s.palette[3] = 0x00FF00;
  std::fill(s.dirty.begin(), s.dirty.end(), 0);
  d.update();
  EXPECT_EQ(d.bytes_sent, 2 * whole);
  EXPECT_EQ(d.screen, expected_screen(s.gs, d));
}

TEST(ChangeFilter, OnlyChangedStretchesOfFlaggedRowsGo) {
  IndexedScreen s(300, 20);
  RecordingDisplay d;
  d.open(s.gs);
  std::fill(s.dirty.begin(), s.dirty.end(), 1);
  d.update();
  std::fill(s.dirty.begin(), s.dirty.end(), 0);
  const int64_t first = d.bytes_sent;

  // Two short marks far apart in rows 5 to 9, and a change in row 15 that is not flagged.
  for (int32_t y = 5; y < 10; ++y) {
    s.page[y * 300 + 10] = 1;
    s.page[y * 300 + 250] = 2;
    s.dirty[y] = 1;
  }
  s.page[15 * 300 + 100] = 3;
  ASSERT_EQ(change_filter_collect(&d.filter, s.gs), 2);
  EXPECT_EQ(d.filter.span_count, 10);
  for (int32_t r = 0; r < 2; ++r) {
    EXPECT_EQ(d.filter.rects[r].y, 5);
    EXPECT_EQ(d.filter.rects[r].height, 5);
    EXPECT_EQ(d.filter.rects[r].width, 1);
  }
  EXPECT_EQ(d.filter.rects[0].x, 10);
  EXPECT_EQ(d.filter.rects[1].x, 250);
  // Taken as shown: the same flags again find nothing.
  EXPECT_EQ(change_filter_collect(&d.filter, s.gs), 0);
  // Flagging row 15 later sends its change.
  s.dirty[15] = 1;
  d.update();
  EXPECT_EQ(d.bytes_sent - first, 4);
  // After forgetting, flagged rows go whole.
  change_filter_forget(&d.filter);
  std::fill(s.dirty.begin(), s.dirty.end(), 0);
  s.dirty[0] = 1;
  EXPECT_EQ(change_filter_collect(&d.filter, s.gs), 1);
  EXPECT_EQ(d.filter.rects[0].width, 300);
}

// Random changes in random rows: every changed pixel of a flagged row lies in a sent
// rectangle, and the screen equals the page converted whole.
TEST(ChangeFilter, RandomChangesAllArrive) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    IndexedScreen s(static_cast<int32_t>(1 + rng() % 500), static_cast<int32_t>(1 + rng() % 40));
    for (auto& p : s.palette) p = rng() & 0xFFFFFF;
    RecordingDisplay d;
    d.scale = 1 + static_cast<int32_t>(seed % 3);
    d.open(s.gs);
    for (int32_t round = 0; round < 12; ++round) {
      const int32_t changes = static_cast<int32_t>(rng() % 400);
      for (int32_t i = 0; i < changes; ++i) s.page[rng() % s.page.size()] = static_cast<uint8_t>(rng());
      std::fill(s.dirty.begin(), s.dirty.end(), 1);
      d.update();
      ASSERT_EQ(d.screen, expected_screen(s.gs, d)) << "seed " << seed << " round " << round;
      std::fill(s.dirty.begin(), s.dirty.end(), 0);
    }
  }
}

// Rows mostly of one colour, as a cleared screen with a few things drawn on it: a row
// is checked against its margins' colour and its copy between them, so changes go to the
// margins, to what lies between, to the first and last pixel (which give the margins
// their colour), a row becomes one colour or gains a mark; unflagged rows keep changes
// back until they are flagged.
TEST(ChangeFilter, ChangesToRowsOfOneColourAllArrive) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const int32_t bytes = seed % 3 == 0 ? 1 : seed % 3 == 1 ? 2 : 4;
    const int32_t width = static_cast<int32_t>(1 + rng() % 300), height = static_cast<int32_t>(1 + rng() % 12);
    IndexedScreen s(width, height, bytes);
    for (auto& p : s.palette) p = rng() & 0xFFFFFF;
    auto put = [&](int32_t x, int32_t y, uint32_t value) {
      std::memcpy(&s.page[(static_cast<size_t>(y) * width + x) * bytes], &value, static_cast<size_t>(bytes));
    };
    auto fill = [&](int32_t x0, int32_t x1, int32_t y, uint32_t value) {
      for (int32_t x = x0; x < x1; ++x) put(x, y, value);
    };
    const uint32_t background = rng();
    for (int32_t y = 0; y < height; ++y) fill(0, width, y, background);
    RecordingDisplay d;
    d.type = bytes == 2 ? 16 : 32;
    d.open(s.gs);
    for (int32_t round = 0; round < 16; ++round) {
      for (int32_t y = 0; y < height; ++y) {
        const int32_t x = static_cast<int32_t>(rng() % width), run = static_cast<int32_t>(1 + rng() % 20);
        switch (rng() % 6) {
          case 0: fill(0, width, y, background); break;                                  // one colour again
          case 1: fill(x, std::min(width, x + run), y, rng()); break;                    // a mark
          case 2: put(0, y, rng()); break;                                               // the margins' colour
          case 3: put(width - 1, y, rng()); break;
          case 4: fill(0, width, y, rng()); break;                                       // a new colour
          default: break;                                                                // nothing
        }
        s.dirty[static_cast<size_t>(y)] = rng() % 4 != 0;
      }
      d.update();
      // The rows held back go when they are flagged.
      std::fill(s.dirty.begin(), s.dirty.end(), 1);
      d.update();
      ASSERT_EQ(d.screen, expected_screen(s.gs, d)) << "seed " << seed << " round " << round;
      // Flagged again without a change, nothing goes.
      const int64_t settled = d.bytes_sent;
      d.update();
      ASSERT_EQ(d.bytes_sent, settled) << "unchanged rows were sent, seed " << seed << " round " << round;
      std::fill(s.dirty.begin(), s.dirty.end(), 0);
    }
  }
}

TEST(ChangeFilter, WithoutScreenOrMemoryNothingBreaks) {
  ChangeFilter f{};
  GraphicsState empty{};
  EXPECT_FALSE(change_filter_open(&f, empty, true));
  EXPECT_EQ(change_filter_collect(&f, empty), 0);
  change_filter_forget(&f);
  change_filter_close(&f);
  // A screen whose size changed under an open filter is taken at its new size.
  IndexedScreen small(10, 4);
  ASSERT_TRUE(change_filter_open(&f, small.gs, true));
  IndexedScreen big(50, 30);
  std::fill(big.dirty.begin(), big.dirty.end(), 1);
  EXPECT_EQ(change_filter_collect(&f, big.gs), 1);
  EXPECT_EQ(f.rects[0].width, 50);
  EXPECT_EQ(f.rects[0].height, 30);
  change_filter_close(&f);
}

}  // namespace
}  // namespace zv
