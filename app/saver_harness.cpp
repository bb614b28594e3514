/*
 * Runs the real saver loop without a real screen, for tests and benchmarks. harness_begin swaps in
 * the in-memory display, a fixed timer, a sleep that only records, and a frame observer, all
 * working on one active Harness. run_saver runs the saver between begin and end, and harness_end
 * collects the results and undoes every swap. Each frame is counted and passed to the caller along
 * with the work page's pixels. When the count reaches the wanted number, Esc is posted, so the
 * saver's own key check ends the loop. Sleeps add to a simulated clock instead of waiting.
 */
#include "app/saver_harness.h"

#include <memory>

#include "display/memory/memory_driver.h"
#include "display/screen_open.h"
#include "gfx/core/draw_context.h"
#include "gfx/core/graphics_state.h"
#include "gfx/core/screen.h"
#include "gfx/image/image.h"
#include "input/keys.h"
#include "runtime/random_timer.h"
#include "gfx/core/screen_access.h"

namespace morv {

namespace {

constexpr int32_t STOP_KEY = 27;  // Esc

struct Harness {
  HarnessOptions options;
  HarnessResult result;
  bool setup_seen = false;
  const zv::ImageBuffer* image = nullptr;
};

std::unique_ptr<Harness> active;

// Runs the caller's setup step at the saver's first look at the mouse.
void watch_setup() {
  // Fires once, and only for a mouse query made before the first frame is counted, so the caller's
  // step runs while the saver is still in setup.
  if (active && active->result.frames == 0 && !active->setup_seen) {
    active->setup_seen = true;
    if (active->options.during_setup) active->options.during_setup();
  }
}

double fixed_timer() { return active ? active->options.seed : 0.0; }

void counting_sleep(int32_t milliseconds) {
  if (!active) return;
  const zv::GraphicsState* screen = zv::current_screen;
  const bool locked = screen && (screen->flags & zv::GS_LOCKED);
  active->result.sleeps.push_back({milliseconds, locked});
  // Zero and negative sleeps are recorded but do not advance the clock.
  if (milliseconds > 0) active->result.clock_ms += milliseconds;
}

void observe_frame(const SaverState& state) {
  if (!active) return;
  const int32_t number = ++active->result.frames;
  active->image = state.image;
  HarnessFrame frame{number, &state, nullptr, 0, 0, 0};
  const zv::GraphicsState* screen = zv::current_screen;
  const zv::DrawContext* context = zv::current_draw_context();
  if (screen && context && context->work_page >= 0 && context->work_page < screen->num_pages) {
    frame.pixels = screen->pages[context->work_page];
    frame.width = screen->width;
    frame.height = screen->height;
    frame.pitch = screen->pitch;
  }
  if (active->options.on_frame) active->options.on_frame(frame);
  if (number == active->options.frames) zv::post_key(STOP_KEY);
}

void drain_keys() {
  while (zv::get_key() != 0) {
  }
}

}  // namespace

void harness_begin(const HarnessOptions& options) {
  active = std::make_unique<Harness>();
  active->options = options;
  zv::reset_memory_display();
  zv::MemoryDisplay& display = zv::memory_display();
  display.open_fails = options.screen_fails;
  display.mouse_x = options.mouse_x;
  display.mouse_y = options.mouse_y;
  display.on_query_mouse = watch_setup;
  drain_keys();
  zv::set_display_driver_list(zv::memory_driver_list);
  zv::set_timer_function(fixed_timer);
  zv::set_sleep_function(counting_sleep);
  set_frame_observer(observe_frame);
}

HarnessResult harness_end() {
  HarnessResult result;
  if (!active) return result;
  result = std::move(active->result);
  result.cursor_hidden = zv::memory_display().cursor_hidden;
  result.screen_open = zv::current_screen != nullptr;
  // True only when a frame was seen and that frame's image now reports a block size of 0.
  result.image_released = active->image && zv::image_block_size(active->image) == 0;
  zv::screen_exit_handler();
  drain_keys();
  set_frame_observer(nullptr);
  zv::set_sleep_function(nullptr);
  zv::set_timer_function(nullptr);
  zv::set_display_driver_list(nullptr);
  zv::reset_memory_display();
  active.reset();
  return result;
}

void harness_move_mouse(int32_t x, int32_t y) {
  if (!active) return;
  zv::memory_display().mouse_x = x;
  zv::memory_display().mouse_y = y;
}

HarnessResult run_saver(const HarnessOptions& options) {
  harness_begin(options);
  run_screensaver();
  return harness_end();
}

}  // namespace morv
