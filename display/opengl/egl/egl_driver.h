// The "OpenGL" driver through EGL on a Wayland compositor; on a Wayland desktop it comes
// before the GLX one, which then serves over XWayland where EGL cannot.
#pragma once

#include "gfx/core/display_driver.h"

namespace zv {

extern const DisplayDriver wayland_opengl_driver;

}  // namespace zv
