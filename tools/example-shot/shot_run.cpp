#include "shot_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/memory/memory_driver.h"
#include "display/screen_open.h"
#include "image_files.h"
#include "zvgfx.h"

namespace example_shot {

namespace {

// Pauses after the last input step before the example counts as stuck.
constexpr int32_t IDLE_PAUSES = 2000;

struct Shot {
  const ShotOptions* options = nullptr;
  size_t next_step = 0;
  int32_t idle_pauses = 0;
  int64_t clock_ms = 0;
  bool shown = false;
  bool written = false;
};

Shot shot;

// The display closes before any buffer goes: the last picture is taken here.
void take_picture() {
  zv::GraphicsState* screen = zv::graphics_state();
  if (!screen || !screen->visible_buffer || !screen->dirty || screen->width <= 0 || screen->height <= 0) return;
  const zv::BlitFunction blit = zv::choose_blitter(32, 0);
  if (!blit) return;
  const int32_t rows = screen->height * screen->scanline_size;
  const int32_t pitch = screen->width * 4;
  std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(rows));
  std::memset(screen->dirty, 1, static_cast<size_t>(screen->height));
  blit(zv::shown_page(*screen), pixels.data(), pitch);
  shot.shown = true;
  shot.written = morv::render::write_png(shot.options->output, pixels.data(), screen->width, rows, pitch);
}

double shot_timer() { return static_cast<double>(shot.clock_ms) / 1000.0; }

void shot_pause(int32_t milliseconds) {
  if (milliseconds > 0) shot.clock_ms += milliseconds;
  const std::vector<InputStep>& steps = shot.options->steps;
  if (shot.next_step >= steps.size()) {
    if (++shot.idle_pauses > IDLE_PAUSES) {
      std::fprintf(stderr, "example-shot: the example still waits for input after its script ended\n");
      std::_Exit(SHOT_STUCK);
    }
    return;
  }
  const InputStep& step = steps[shot.next_step++];
  if (step.kind == StepKind::key) {
    zv::post_key(step.key);
  } else if (step.kind == StepKind::mouse) {
    zv::MemoryDisplay& display = zv::memory_display();
    display.mouse_x = step.x;
    display.mouse_y = step.y;
    display.buttons = step.buttons;
  }
}

}  // namespace

int run_shot(const ShotOptions& options, int (*example_main)()) {
  shot.options = &options;
  zv::reset_memory_display();
  zv::memory_display().on_close = take_picture;
  zv::set_display_driver_list(zv::memory_driver_list);
  zv::set_timer_function(shot_timer);
  zv::set_sleep_function(shot_pause);
  example_main();
  zv::screen_exit_handler();
  if (!shot.shown) {
    std::fprintf(stderr, "example-shot: the example showed no graphics screen\n");
    return SHOT_FAILED;
  }
  if (!shot.written) {
    std::fprintf(stderr, "example-shot: cannot write %s\n", options.output.c_str());
    return SHOT_FAILED;
  }
  return SHOT_WRITTEN;
}

}  // namespace example_shot
