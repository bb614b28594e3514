// A Wayland compositor sends a key press once; the client repeats it itself at the rate
// the compositor names: after `delay` ms, then `rate` times a second, the last key pressed
// only, until it is released. Times are milliseconds of any steady clock.
#pragma once

#include <cstdint>

namespace zv {

struct KeyRepeat {
  int32_t rate;      // repeats per second; 0: keys do not repeat
  int32_t delay;     // ms from the press to the first repeat
  bool active;       // a key is repeating
  uint32_t key;      // its evdev code
  int64_t next_ms;   // when its next repeat is due
};

// The repeat_info event; negative values count as 0 (no repeat, no delay).
void key_repeat_info(KeyRepeat* repeat, int32_t rate, int32_t delay);
// A press: a key that repeats takes over the repetition, one that does not ends it.
void key_repeat_press(KeyRepeat* repeat, uint32_t key, bool repeats, int64_t now_ms);
// A release of the repeating key ends the repetition; other releases change nothing.
void key_repeat_release(KeyRepeat* repeat, uint32_t key);
void key_repeat_stop(KeyRepeat* repeat);
// The repeats due by now_ms (at most a few: a stalled client does not get a burst).
int32_t key_repeat_due(KeyRepeat* repeat, int64_t now_ms);
// Milliseconds until the next repeat (0 when one is due), -1 when none will come.
int64_t key_repeat_wait(const KeyRepeat& repeat, int64_t now_ms);

}  // namespace zv
