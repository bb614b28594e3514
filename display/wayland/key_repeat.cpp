#include "display/wayland/key_repeat.h"

#include <algorithm>

namespace zv {

namespace {

// Repeats handed out at once after a stall; the rest are skipped, as a held key that
// the program could not follow should not type on after it is released.
constexpr int32_t MAX_CATCH_UP = 4;
constexpr int32_t MAX_RATE = 1000;

int64_t period(const KeyRepeat& repeat) { return std::max<int64_t>(1, 1000 / repeat.rate); }

}  // namespace

void key_repeat_info(KeyRepeat* repeat, int32_t rate, int32_t delay) {
  repeat->rate = std::clamp(rate, 0, MAX_RATE);
  repeat->delay = std::max(delay, 0);
  if (repeat->rate == 0) repeat->active = false;
}

void key_repeat_press(KeyRepeat* repeat, uint32_t key, bool repeats, int64_t now_ms) {
  repeat->active = repeats && repeat->rate > 0;
  repeat->key = key;
  repeat->next_ms = now_ms + repeat->delay;
}

void key_repeat_release(KeyRepeat* repeat, uint32_t key) {
  if (repeat->active && repeat->key == key) repeat->active = false;
}

void key_repeat_stop(KeyRepeat* repeat) { repeat->active = false; }

int32_t key_repeat_due(KeyRepeat* repeat, int64_t now_ms) {
  if (!repeat->active || now_ms < repeat->next_ms) return 0;
  const int64_t step = period(*repeat);
  const int64_t due = (now_ms - repeat->next_ms) / step + 1;
  repeat->next_ms += due * step;
  return static_cast<int32_t>(std::min<int64_t>(due, MAX_CATCH_UP));
}

int64_t key_repeat_wait(const KeyRepeat& repeat, int64_t now_ms) {
  if (!repeat.active) return -1;
  return std::max<int64_t>(0, repeat.next_ms - now_ms);
}

}  // namespace zv
