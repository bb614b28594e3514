// Sleeping and the clocks in a page. A sleep hands control back to the browser, so the
// page stays alive while the program waits. The counter runs from the Unix epoch: the
// page's own clock starts at 0 on every load, and a seed taken from it would repeat.
#include <emscripten.h>

#include "platform/platform.h"
#include "platform/web/page_yield.h"

namespace zv::platform {

namespace {

// Milliseconds since the epoch, with the page clock's fraction.
EM_JS(double, epoch_milliseconds, (), {
  if (typeof performance !== 'undefined' && performance.timeOrigin) return performance.timeOrigin + performance.now();
  return Date.now();
});

const YieldHooks* yield_hooks = nullptr;

}  // namespace

void set_yield_hooks(const YieldHooks* hooks) { yield_hooks = hooks; }

void sleep_ms(int32_t milliseconds) {
  const YieldHooks* hooks = yield_hooks;
  if (hooks && hooks->before) hooks->before();
  // Even a sleep of 0 lets the page handle its events: a program that never sleeps
  // longer must still see its keys.
  emscripten_sleep(milliseconds > 0 ? static_cast<unsigned>(milliseconds) : 0);
  hooks = yield_hooks;
  if (hooks && hooks->after) hooks->after();
}

bool perf_frequency(int64_t* frequency) {
  if (frequency) *frequency = 1000000;  // microseconds
  return true;
}

int64_t perf_counter() { return static_cast<int64_t>(epoch_milliseconds() * 1000.0); }

uint32_t tick_count() { return static_cast<uint32_t>(static_cast<uint64_t>(epoch_milliseconds())); }

}  // namespace zv::platform
