// The "OpenGL" driver on a Wayland desktop: an xdg toplevel of the Wayland back-end with
// an EGL window surface whose desktop OpenGL context is current in the program's thread.
// As with GLX there is no window thread: the compositor's events are handled when the
// program flips pages. Where EGL cannot serve, the list's next OpenGL entry (GLX over
// XWayland) is tried.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <algorithm>
#include <cstring>

#include "display/host/key_polling.h"
#include "display/host/window_host.h"
#include "display/opengl/egl/egl_attributes.h"
#include "display/opengl/egl/egl_driver.h"
#include "display/opengl/opengl_functions.h"
#include "display/opengl/opengl_rules.h"
#include "display/wayland/wayland_driver.h"
#include "display/wayland/wayland_host.h"
#include "platform/platform.h"

namespace zv {

namespace {

// libEGL entry points looked up by name. get_proc_address also serves gl_lookup, which loads the
// OpenGL functions.
struct EglFunctions {
  PFNEGLGETPROCADDRESSPROC get_proc_address;
  PFNEGLGETPLATFORMDISPLAYPROC get_platform_display;
  PFNEGLINITIALIZEPROC initialize;
  PFNEGLTERMINATEPROC terminate;
  PFNEGLBINDAPIPROC bind_api;
  PFNEGLCHOOSECONFIGPROC choose_config;
  PFNEGLCREATEWINDOWSURFACEPROC create_window_surface;
  PFNEGLDESTROYSURFACEPROC destroy_surface;
  PFNEGLCREATECONTEXTPROC create_context;
  PFNEGLDESTROYCONTEXTPROC destroy_context;
  PFNEGLMAKECURRENTPROC make_current;
  PFNEGLSWAPBUFFERSPROC swap_buffers;
  PFNEGLQUERYSTRINGPROC query_string;
  PFNEGLRELEASETHREADPROC release_thread;
};

// Reset at each open. The close keeps only egl, because the library it came from stays loaded.
struct EglState {
  EglFunctions egl;
  EGLDisplay display;
  EGLConfig config;  // the last configuration a chooser found
  EGLContext context;
  EGLSurface surface;
  wl_egl_window* native;
  OpenGLFunctions gl;
  char extensions[OPENGL_EXTENSION_TEXT_SIZE];
};

EglState state;
platform::Library* library;  // loaded once, never unloaded

template <class Function>
bool take(Function* f, const char* name) {
  void* address = platform::library_symbol(library, name);
  static_assert(sizeof *f == sizeof address);
  std::memcpy(f, &address, sizeof *f);
  return address != nullptr;
}

bool load_library() {
  // Opened at most once. The && chain stops at the first missing name, and a later call looks
  // every name up again.
  if (!library) library = platform::library_open("libEGL.so.1");
  if (!library) return false;
  EglFunctions& f = state.egl;
  return take(&f.get_proc_address, "eglGetProcAddress") && take(&f.get_platform_display, "eglGetPlatformDisplay") &&
         take(&f.initialize, "eglInitialize") && take(&f.terminate, "eglTerminate") &&
         take(&f.bind_api, "eglBindAPI") && take(&f.choose_config, "eglChooseConfig") &&
         take(&f.create_window_surface, "eglCreateWindowSurface") && take(&f.destroy_surface, "eglDestroySurface") &&
         take(&f.create_context, "eglCreateContext") && take(&f.destroy_context, "eglDestroyContext") &&
         take(&f.make_current, "eglMakeCurrent") && take(&f.swap_buffers, "eglSwapBuffers") &&
         take(&f.query_string, "eglQueryString") && take(&f.release_thread, "eglReleaseThread");
}

void* gl_lookup(const char* name, void*) { return reinterpret_cast<void*>(state.egl.get_proc_address(name)); }

bool choose(const int32_t* attributes) {
  EGLint found = 0;
  // At most one configuration is asked for. Success needs both a true return and at least one
  // match.
  return state.egl.choose_config(state.display, attributes, &state.config, 1, &found) && found > 0;
}

int32_t choose_by_attributes(const int32_t* list, void*) {
  int32_t attributes[EGL_ATTRIBUTE_CAPACITY];
  egl_attributes_from_list(list, attributes);
  return choose(attributes) ? 1 : 0;
}

// As the platform chooser on Windows does, the nearest format rather than none.
int32_t choose_by_description(const PixelFormatDescription* description, void*) {
  int32_t attributes[EGL_ATTRIBUTE_CAPACITY];
  // First the description's sizes as minimums, then a bare RGB window if no configuration meets
  // them.
  for (bool minimal : {false, true}) {
    egl_attributes_from_description(*description, minimal, attributes);
    if (choose(attributes)) return 1;
  }
  return 0;
}

// First open and every switch (Alt+Enter): the window is made once, then only its full
// screen state changes; the picture keeps the program's size.
int32_t open_hook() {
  WaylandHost& h = wayland_host();
  const bool fullscreen = window_host.flags & SCREEN_FULLSCREEN;
  // A live connection means the window already exists, so only its full screen state changes. The
  // flush sends that request at once, since events are handled only when the program flips pages.
  if (h.window.connection) {
    wayland_window_set_fullscreen(&h.window, fullscreen, nullptr);
    wl_display_flush(h.connection.display);
  } else if (!wayland_window_open(&h.window, &h.connection, window_host.title, window_host.width,
                                  window_host.height, fullscreen, nullptr)) {
    return -1;
  }
  window_host.window = &h.window;
  // Applied on every open and switch, so the idle inhibition follows h.inhibit_idle each time.
  wayland_window_inhibit_idle(&h.window, h.inhibit_idle);
  window_host.active = 1;
  return 0;
}

void close_hook() {}
void paint_hook() {}

// The configuration, the EGL surface on the window, and a current context for it; the
// functions and extensions as the GLX binding's probe learns them.
int32_t make_surface_and_context(int32_t depth, int32_t flags) {
  WaylandHost& h = wayland_host();
  OpenGLSettings& settings = opengl_settings();
  // Fills defaults for this depth and flags before the request is built. Each chooser overwrites
  // state.config with whatever it finds.
  opengl_fill_defaults(&settings, depth, flags);
  OpenGLAttributes list;
  PixelFormatDescription description;
  opengl_build_request(settings, &list, &description);
  const OpenGLFormatChoosers choosers{
      .by_attributes = choose_by_attributes, .by_description = choose_by_description, .context = nullptr};
  if (opengl_choose_format(&list, description, choosers) == 0) return -1;
  // open_hook must already have made the Wayland surface. The EGL window takes the program's
  // picture size, not the monitor's.
  state.native = wl_egl_window_create(h.window.surface, window_host.width, window_host.height);
  if (!state.native) return -1;
  state.surface = state.egl.create_window_surface(state.display, state.config,
                                                  reinterpret_cast<EGLNativeWindowType>(state.native), nullptr);
  if (state.surface == EGL_NO_SURFACE) return -1;
  state.context = state.egl.create_context(state.display, state.config, EGL_NO_CONTEXT, nullptr);
  // Any failure here returns with the pieces made so far still in state; egl_close_display
  // releases them.
  if (state.context == EGL_NO_CONTEXT) return -1;
  if (!state.egl.make_current(state.display, state.surface, state.surface, state.context)) return -1;
  // The context must be current before the OpenGL functions are looked up and get_string is
  // called.
  if (!load_opengl_functions(gl_lookup, nullptr, &state.gl)) return -1;
  const uint8_t* gl_text = state.gl.get_string()(GL_EXTENSIONS_NAME);
  // The OpenGL and EGL extension strings are joined into one text, where GL_EXT_bgra must be found
  // or the open fails.
  opengl_extension_text(state.extensions, reinterpret_cast<const char*>(gl_text),
                        state.egl.query_string(state.display, EGL_EXTENSIONS));
  if (!opengl_has_extension(state.extensions, "GL_EXT_bgra")) return -1;
  // Multisampling is switched on only when the chosen request asked for samples.
  if (opengl_requested_samples(list) > 0) state.gl.enable()(GL_MULTISAMPLE_ARB_CAP);
  return 0;
}

// Declared ahead so the open's failure paths can call it.
void egl_close_display();

int32_t egl_open_display(const char* title, int32_t width, int32_t height, int32_t depth, int32_t refresh_rate,
                         int32_t flags) {
  window_host = WindowHost{};
  // Both states are cleared before any check. A close after a refused open therefore sees nothing
  // to undo.
  state = EglState{};
  // Only OpenGL requests are served here, and never frameless or shaped windows.
  if (!(flags & SCREEN_OPENGL) || (flags & (SCREEN_NO_FRAME | SCREEN_SHAPED_WINDOW))) return -1;
  if (width <= 0 || height <= 0 || !opengl_settings_valid(opengl_settings()) || !wayland_session()) return -1;
  if (!load_library()) return -1;
  wayland_host_reset();
  WaylandHost& h = wayland_host();
  if (!wayland_connect(&h.connection, nullptr)) return -1;
  state.display = state.egl.get_platform_display(EGL_PLATFORM_WAYLAND_KHR, h.connection.display, nullptr);
  EGLint major = 0, minor = 0;
  if (state.display == EGL_NO_DISPLAY || !state.egl.initialize(state.display, &major, &minor) ||
      !state.egl.bind_api(EGL_OPENGL_API)) {
    // Clearing the display makes the close skip make_current, destroy, terminate and
    // release_thread.
    state.display = EGL_NO_DISPLAY;  // an initialize that failed needs no terminate
    egl_close_display();
    return -1;
  }
  h.activated = true;
  window_host.driver_open_hook = open_hook;
  window_host.driver_close_hook = close_hook;
  window_host.driver_paint_hook = paint_hook;
  set_window_system(wayland_window_system());
  // Input first, then the host with a depth of at least 8, then the window, then the EGL surface
  // on it. A failure at any step closes everything made so far.
  if (!wayland_input_open(&h.input, &h.connection, wayland_event_sink()) ||
      host_open(title, width, height, std::max(depth, 8), refresh_rate, flags) != 0 || open_hook() != 0 ||
      make_surface_and_context(depth, flags) != 0) {
    egl_close_display();
    return -1;
  }
  return 0;
}

// Undoes whatever the open made, whichever step it stopped at.
void egl_close_display() {
  WaylandHost& h = wayland_host();
  if (state.display != EGL_NO_DISPLAY) {
    // The context is released from the thread before it and the surface are destroyed.
    state.egl.make_current(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (state.context != EGL_NO_CONTEXT) state.egl.destroy_context(state.display, state.context);
    if (state.surface != EGL_NO_SURFACE) state.egl.destroy_surface(state.display, state.surface);
    state.egl.terminate(state.display);
    state.egl.release_thread();
  }
  // The native window goes after the EGL surface that was built on it.
  if (state.native) wl_egl_window_destroy(state.native);
  // The function table survives the reset, so a later open can reuse the loaded library.
  const EglFunctions kept = state.egl;
  state = EglState{};
  state.egl = kept;
  // Wayland parts go after the EGL parts that use them, ending with the connection itself.
  wayland_window_close(&h.window);
  window_host.window = nullptr;
  host_close();
  wayland_input_close(&h.input);
  wayland_disconnect(&h.connection);
  wayland_host_reset();
}

// After a lost compositor the surface is gone with it: nothing more is drawn.
void egl_present_frame() {
  // Swaps only when a context was made and the compositor is still there.
  if (state.context != EGL_NO_CONTEXT && !wayland_host().lost) state.egl.swap_buffers(state.display, state.surface);
}

void egl_pump_input() {
  // Key state is polled before the compositor's queued events are dispatched.
  poll_key_state();
  wayland_pump_events();
}

void lock_nothing() {}

}  // namespace

// No mode list and no palette: list_modes and set_palette_entry are null, and lock and unlock do
// nothing.
const DisplayDriver wayland_opengl_driver = {
    .driver_name = "OpenGL",
    .open_display = egl_open_display,
    .close_display = egl_close_display,
    .lock = lock_nothing,
    .unlock = lock_nothing,
    .set_palette_entry = nullptr,
    .wait_vblank = host_wait_vblank,
    .query_mouse = host_query_mouse,
    .place_mouse = host_place_mouse,
    .set_title = host_set_title,
    .move_window = host_move_window,
    .list_modes = nullptr,
    .present_frame = egl_present_frame,
    .pump_input = egl_pump_input,
};

}  // namespace zv
