// The "Wayland" display driver: the picture in an xdg toplevel of a Wayland compositor,
// full screen on one output with the others black, or a window; the changes brought
// into two shm buffers shown in turn, every 10 ms at most, paced by the compositor.
#pragma once

#include "gfx/core/display_driver.h"

namespace zv {

extern const DisplayDriver wayland_driver;

// Whether a Wayland compositor is named for this program ($WAYLAND_DISPLAY).
bool wayland_session();

}  // namespace zv
