// The graphics screen's sleep, which wakes on a key.
#include "input/input_hooks.h"
#include "input/keys.h"

namespace zv {

namespace {

bool graphics_key_arrived() { return take_key_arrived() != 0; }

}  // namespace

void gfx_sleep(int32_t milliseconds) { sleep_until_key(milliseconds, graphics_key_arrived); }

}  // namespace zv
