// The display drivers of each platform, in order of preference.
#include "display/screen_open.h"

#if defined(_WIN32)
#include "display/directdraw/ddraw_driver.h"
#include "display/gdi/gdi_driver.h"
#include "display/opengl/opengl_driver.h"
#elif defined(__EMSCRIPTEN__)
#include "display/web/web_driver.h"
#else
#include "display/directdraw/ddraw_driver.h"
#include "display/opengl/opengl_driver.h"
#include "display/x11/x11_driver.h"
#endif
#ifdef ZV_WAYLAND
#include "display/wayland/wayland_driver.h"
#include "display/wayland/wayland_message_box.h"
#include "platform/message_box_rules.h"
#endif
#ifdef ZV_WAYLAND_EGL
#include "display/opengl/egl/egl_driver.h"
#endif

namespace zv {

namespace {

#ifdef _WIN32
const DisplayDriver* const builtin_drivers[] = {
    &ddraw_driver,
    &gdi_driver,
    &opengl_driver,
    nullptr,
};
#elif defined(__EMSCRIPTEN__)
// A page has its canvas; it has no OpenGL screen.
const DisplayDriver* const builtin_drivers[] = {
    &web_driver,
    nullptr,
};
#else
// A mode switch disturbs a desktop, so the exclusive driver comes only when named or
// when the window cannot be had.
const DisplayDriver* const builtin_drivers[] = {
    &x11_driver,
    &ddraw_driver,
    &opengl_driver,
    nullptr,
};
#endif

#ifdef ZV_WAYLAND
// On a Wayland desktop its own driver comes first; X11 then serves through XWayland.
const DisplayDriver* const wayland_desktop_drivers[] = {
    &wayland_driver,
    &x11_driver,
    &ddraw_driver,
#ifdef ZV_WAYLAND_EGL
    &wayland_opengl_driver,
#endif
    &opengl_driver,
    nullptr,
};
#endif

const DisplayDriver* const* active_list = nullptr;

}  // namespace

const DisplayDriver* const* display_driver_list() {
  if (active_list) return active_list;
#ifdef ZV_WAYLAND
  if (wayland_session()) return wayland_desktop_drivers;
#endif
  return builtin_drivers;
}

void set_display_driver_list(const DisplayDriver* const* list) { active_list = list; }

void install_desktop_dialogs() {
#ifdef ZV_WAYLAND
  platform::set_desktop_dialog(wayland_session() ? wayland_message_box : nullptr);
#endif
}

}  // namespace zv
