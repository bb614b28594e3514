// A page shows nothing and hears nothing while the program runs: the browser draws and
// delivers events only while a sleep has handed control back to it. A display back-end
// hooks in here to send its picture before and to take the page's events after.
#pragma once

namespace zv::platform {

struct YieldHooks {
  void (*before)();  // the last moment to give the page a picture
  void (*after)();   // the page's events of the pause are waiting
};

// Null hooks (or null members) do nothing.
void set_yield_hooks(const YieldHooks* hooks);

}  // namespace zv::platform
