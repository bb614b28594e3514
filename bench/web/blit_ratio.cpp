// The page's blitters against the plain set, in the same run: every conversion of a
// 640 x 400 picture with all rows changed, timed for both, and the ratio. Under node or in a
// page; prints one line per conversion and the geometric mean.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "display/blit/blit.h"
#include "gfx/core/graphics_state.h"
#include "display/screen_open.h"
#include "runtime/cpu.h"
#include "runtime/runtime.h"
#include "gfx/core/screen_access.h"

namespace {

constexpr int32_t WIDTH = 640, HEIGHT = 400;

// Runs the blitter in batches of 20, reading the clock only between batches, until at least 0.25 s
// have passed. Returns the elapsed time divided by the number of conversions, so the result is the
// average seconds for one picture.
double seconds_per_picture(zv::BlitFunction blit, const zv::BlitSource& source, uint8_t* surface, int32_t pitch) {
  using clock = std::chrono::steady_clock;
  int32_t count = 0;
  const auto start = clock::now();
  double elapsed = 0;
  do {
    for (int32_t i = 0; i < 20; ++i) blit(source, surface, pitch);
    count += 20;
    elapsed = std::chrono::duration<double>(clock::now() - start).count();
  } while (elapsed < 0.25);
  return elapsed / count;
}

zv::BlitFunction choose_at(int32_t level, int32_t type, int32_t red_low) {
  zv::force_simd_level(level);
  zv::GraphicsState* gs = zv::current_screen;
  const uint32_t saved = gs->flags;
  // choose_member returns the plain member whenever GS_MMX is clear, so level 0 clears the flag
  // and any other level sets it. The flags and the forced level are restored before returning, so
  // the screen's own choice is left as it was.
  gs->flags = level ? saved | zv::GS_MMX : saved & ~zv::GS_MMX;
  zv::BlitFunction blit = zv::choose_blitter(type, red_low);
  gs->flags = saved;
  zv::force_simd_level(-1);
  return blit;
}

}  // namespace

int main() {
  zv::runtime_init();
  if (zv::simd_level() == zv::SIMD_NONE) {
    std::printf("no vector set in this build\n");
    return 0;
  }
  std::mt19937 rng(1);
  std::vector<uint8_t> surface(static_cast<size_t>(WIDTH) * HEIGHT * 4);
  double log_sum = 0;
  int32_t members = 0;
  std::printf("%-22s %12s %12s %8s\n", "conversion", "plain us", "vector us", "ratio");
  for (int32_t depth : {16, 32}) {
    zv::screen_set_resolution(WIDTH, HEIGHT, depth, 1, -1, 0);  // a screen in memory only
    zv::GraphicsState* gs = zv::current_screen;
    if (!gs) return 1;
    // Random bytes fill the whole page. Every dirty flag is set because blitters skip rows whose
    // flag is clear, and each timed run must convert all rows.
    for (int32_t i = 0; i < gs->pitch * gs->height; ++i) gs->visible_buffer[i] = static_cast<uint8_t>(rng());
    std::memset(gs->dirty, 1, static_cast<size_t>(gs->height));
    for (int32_t type : {15, 16, 24, 32})
      for (int32_t red_low : {0, 1}) {
        zv::BlitFunction plain = choose_at(0, type, red_low), vector = choose_at(1, type, red_low);
        // Null means this depth cannot be converted to this type. Equal pointers mean no vector
        // member exists, so the ratio would only measure noise.
        if (!plain || !vector || plain == vector) continue;  // a copy, or no vector member
        // Surface bytes per pixel come from the type: 24 gives 640 × 3 = 1920, while 15 and 16
        // give 1280. The buffer is sized for 4 bytes per pixel, so every pitch fits.
        const int32_t pitch = WIDTH * (type == 24 ? 3 : type == 32 ? 4 : 2);
        const zv::BlitSource source = zv::shown_page(*gs);
        const double p = seconds_per_picture(plain, source, surface.data(), pitch);
        const double v = seconds_per_picture(vector, source, surface.data(), pitch);
        char name[32];
        std::snprintf(name, sizeof name, "%d -> %d %s", depth, type, red_low ? "red-low" : "red-high");
        std::printf("%-22s %12.1f %12.1f %8.2f\n", name, p * 1e6, v * 1e6, p / v);
        // Summing logs gives the geometric mean at the end; for example, ratios 2 and 8 give
        // exp((ln 2 + ln 8) / 2) = 4.
        log_sum += std::log(p / v);
        ++members;
      }
  }
  if (members) std::printf("geometric mean of %d ratios (plain / vector): %.2f\n", members, std::exp(log_sum / members));
  return 0;
}
