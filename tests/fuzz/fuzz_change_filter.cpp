// The change filter against a whole conversion: a screen of any mode and depth, frames
// of random changes to the shown page and its palette, random dirty flags, each frame
// sent through the filter into a display of any surface type and scale. After every
// frame each flagged row on the display equals the whole conversion of the page, and an
// unflagged row is either as it was or equal to it. The rectangles stay on the display.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/blit/blit.h"
#include "display/blit/widen.h"
#include "display/host/change_filter.h"
#include "fuzz_input.h"
#include "gfx/core/graphics_state.h"
#include "runtime/runtime.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

struct Display {
  int32_t bytes = 4, scale = 1, width = 0, rows = 0;  // rows: surface rows before scaling
  int32_t pitch = 0, screen_pitch = 0;
  std::vector<uint8_t> converted, screen;

  static void send(const zv::PictureRect& r, void* context) {
    auto& d = *static_cast<Display*>(context);
    check(r.x >= 0 && r.width > 0 && r.x + r.width <= d.width);
    check(r.y >= 0 && r.height > 0 && r.y + r.height <= d.rows);
    const int32_t s = d.scale;
    if (s == 1) {
      for (int32_t y = r.y; y < r.y + r.height; ++y) {
        const intptr_t at = intptr_t{y} * d.pitch + intptr_t{r.x} * d.bytes;
        std::memcpy(d.screen.data() + at, d.converted.data() + at, static_cast<size_t>(r.width) * d.bytes);
      }
      return;
    }
    zv::widen_rows(d.converted.data() + intptr_t{r.y} * d.pitch + intptr_t{r.x} * d.bytes, d.pitch,
                   d.screen.data() + intptr_t{r.y} * s * d.screen_pitch + intptr_t{r.x} * s * d.bytes, d.screen_pitch,
                   r.width, r.height, d.bytes, s);
  }
};

int32_t bytes_of(int32_t type) { return type == 8 ? 1 : type <= 16 ? 2 : type == 24 ? 3 : 4; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    zv::runtime_init();
    return true;
  }();
  (void)started;
  fuzz::Input in{data, size};
  // Small screens mostly: the work per input grows with the page, the faults do not.
  if (in.next(4)) {
    constexpr int32_t depths[] = {1, 2, 4, 8, 15, 16, 24, 32};
    zv::screen_set_resolution(1 + in.next(256), 1 + in.next(128), depths[in.next(8)], 1, zv::SCREEN_NULL, 0);
  } else {
    fuzz::open_screen(in);
  }
  zv::GraphicsState* gs = zv::graphics_state();
  if (!gs || !gs->visible_buffer || !gs->dirty || gs->width <= 0 || gs->height <= 0) return 0;
  constexpr int32_t types[] = {8, 15, 16, 24, 32};
  const int32_t type = types[in.next(5)];
  const int32_t red_low = static_cast<int32_t>(in.next(2));
  const zv::BlitFunction whole = zv::choose_blitter(type, red_low);
  const zv::SpanBlitFunction spans = zv::choose_span_blitter(type, red_low);
  if (!whole || !spans) return 0;

  const int32_t repeat = gs->scanline_size > 0 ? gs->scanline_size : 1;
  Display d;
  d.bytes = bytes_of(type);
  // Scaled only where the picture is small: the scaling itself is tested elsewhere.
  d.scale = gs->width * gs->height <= 320 * 200 ? 1 + static_cast<int32_t>(in.next(3)) : 1;
  d.width = gs->width;
  d.rows = gs->height * repeat;
  d.pitch = d.width * d.bytes;
  d.screen_pitch = d.pitch * d.scale;
  d.converted.assign(static_cast<size_t>(d.pitch) * d.rows, 0);
  // The display starts as the conversion buffer does: with the filter off, flagged rows go
  // in one band, and the unflagged rows inside it go again from that buffer.
  d.screen.assign(static_cast<size_t>(d.screen_pitch) * d.rows * d.scale, 0);
  std::vector<uint8_t> reference(d.converted.size()), wide(d.screen.size()), before;
  std::vector<uint8_t> flags(static_cast<size_t>(gs->height) * repeat), all_rows(flags.size(), 1);

  zv::ChangeFilter filter{};
  if (!zv::change_filter_open(&filter, *gs, in.next(4) != 0)) return 0;
  const size_t page_bytes = static_cast<size_t>(gs->pitch) * gs->height;
  for (int32_t frame = in.small(1, 8); frame > 0 && in.size; --frame) {
    // Changes to the page: runs of bytes, sometimes none at all.
    for (int32_t runs = in.small(0, 6); runs > 0; --runs) {
      const size_t at = in.next(static_cast<uint32_t>(page_bytes));
      const size_t length = std::min<size_t>(in.next(512), page_bytes - at);
      const uint8_t value = in.byte();
      for (size_t i = 0; i < length; ++i) gs->visible_buffer[at + i] = static_cast<uint8_t>(value + (in.next(4) ? 0 : i));
    }
    if (gs->device_palette && in.next(6) == 0) gs->device_palette[in.next(256)] = in.next(0x1000000);
    const uint32_t mode = in.next(3);
    for (int32_t y = 0; y < gs->height * repeat; ++y) gs->dirty[y] = mode == 0 ? 1 : mode == 1 ? 0 : (in.next(3) == 0);
    std::memcpy(flags.data(), gs->dirty, flags.size());

    before = d.screen;
    zv::send_changes(&filter, *gs, zv::ChangeTarget{spans, d.converted.data(), d.pitch, Display::send, &d});

    zv::BlitSource every_row = zv::shown_page(*gs);
    every_row.dirty = all_rows.data();
    whole(every_row, reference.data(), d.pitch);
    if (d.scale == 1) {
      wide.swap(reference);
    } else {
      zv::widen_rows(reference.data(), d.pitch, wide.data(), d.screen_pitch, d.width, d.rows, d.bytes, d.scale);
    }
    const size_t row = static_cast<size_t>(d.screen_pitch);
    for (int32_t y = 0; y < d.rows * d.scale; ++y) {
      const uint8_t* shown = d.screen.data() + row * y;
      const uint8_t* right = wide.data() + row * y;
      const bool flagged = flags[static_cast<size_t>(y / d.scale / repeat)] != 0;
      const bool is_right = std::memcmp(shown, right, row) == 0;
      check(flagged ? is_right : is_right || std::memcmp(shown, before.data() + row * y, row) == 0);
    }
    std::memset(gs->dirty, 0, flags.size());
  }
  zv::change_filter_close(&filter);
  return 0;
}
