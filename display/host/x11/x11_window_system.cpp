// The window host's window-system table over Xlib.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "display/host/key_polling.h"
#include "display/host/window_host.h"
#include "display/host/x11/x11_host.h"
#include "platform/platform.h"

namespace zv {

namespace {

constexpr long POINTER_EVENTS = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                LeaveWindowMask;

// The screen saver's timeout as it was before we switched it off.
struct SavedScreenSaver {
  bool saved;
  int timeout, interval, prefer_blanking, allow_exposures;
} saved_saver;

Display* display() {
  const X11Connection* c = x11_connection();
  return c ? c->display : nullptr;
}

X11Window* live_window(void* window) {
  X11Window* w = static_cast<X11Window*>(window);
  return w && !w->destroyed && display() ? w : nullptr;
}

// Inside a screen locker's window the server's screen saver is the locker's business.
int32_t screensaver_active() {
  Display* d = display();
  if (!d || x11_target_window() != None) return 0;
  int timeout = 0, interval = 0, blanking = 0, exposures = 0;
  XGetScreenSaver(d, &timeout, &interval, &blanking, &exposures);
  return timeout != 0 ? 1 : 0;
}

// Off keeps the server's other settings and remembers the timeout; on brings it back
// (or the server's default when it was never seen on).
void set_screensaver_active(int32_t active) {
  Display* d = display();
  if (!d || x11_target_window() != None) return;
  int timeout = 0, interval = 0, blanking = 0, exposures = 0;
  XGetScreenSaver(d, &timeout, &interval, &blanking, &exposures);
  if (!active) {
    if (timeout != 0) saved_saver = SavedScreenSaver{true, timeout, interval, blanking, exposures};
    XSetScreenSaver(d, 0, interval, blanking, exposures);
  } else if (saved_saver.saved) {
    XSetScreenSaver(d, saved_saver.timeout, saved_saver.interval, saved_saver.prefer_blanking,
                    saved_saver.allow_exposures);
  } else {
    XSetScreenSaver(d, -1, interval, blanking, exposures);
  }
  XFlush(d);
}

// The host waits for the pointer to leave: the pump passes the next crossing on.
void track_pointer_leave(void*) { x11_input().leave_requested = true; }
void cancel_pointer_leave(void*) { x11_input().leave_requested = false; }

bool pointer_in_client(void* window) {
  X11Window* w = live_window(window);
  if (!w) return false;
  Window root, child;
  int rx = 0, ry = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(display(), w->frame, &root, &child, &rx, &ry, &x, &y, &mask)) return false;
  return x >= 0 && y >= 0 && x < w->place.frame.right - w->place.frame.left &&
         y < w->place.frame.bottom - w->place.frame.top;
}

bool frame_origin(X11Window* w, int32_t* x, int32_t* y) {
  const X11Connection* c = x11_connection();
  Window child;
  int fx = 0, fy = 0;
  if (!XTranslateCoordinates(c->display, w->frame, c->root, 0, 0, &fx, &fy, &child)) return false;
  *x = fx;
  *y = fy;
  return true;
}

// A picture position as a point on the screen: the middle of its scaled pixel.
void picture_to_screen(X11Window* w, int32_t* x, int32_t* y) {
  int32_t fx = 0, fy = 0;
  frame_origin(w, &fx, &fy);
  const int32_t k = w->place.scale;
  *x = fx + w->place.view_x + *x * k + k / 2;
  *y = fy + w->place.view_y + *y * k + k / 2;
}

// In full screen the picture stands for the screen, so positions are the picture's.
void set_cursor_pos(int32_t x, int32_t y) {
  const X11Connection* c = x11_connection();
  if (!c) return;
  X11Window* w = live_window(window_host.window);
  if (w && (window_host.flags & SCREEN_FULLSCREEN)) picture_to_screen(w, &x, &y);
  XWarpPointer(c->display, None, c->root, 0, 0, 0, 0, x, y);
  XFlush(c->display);
}

// The frame's cursor shows only over the frame, which is the client area.
void show_cursor(void* window) {
  X11Window* w = live_window(window);
  if (!w) return;
  XDefineCursor(display(), w->frame, host_state.cursor_visible ? w->arrow_cursor : w->blank_cursor);
  XFlush(display());
}

// The pointer stays inside the frame while grabbed; events keep coming as before.
void clip_cursor(const ScreenRect* rect) {
  Display* d = display();
  if (!d) return;
  X11Window* w = live_window(window_host.window);
  if (rect && w) {
    XGrabPointer(d, w->frame, True, POINTER_EVENTS, GrabModeAsync, GrabModeAsync, w->frame, None, CurrentTime);
  } else {
    XUngrabPointer(d, CurrentTime);
  }
  XFlush(d);
}

// The client area is the whole frame: in full screen the picture's margins count as the
// picture's edges, as a screen of the picture's size would.
bool client_rect_on_screen(void* window, ScreenRect* rect) {
  X11Window* w = live_window(window);
  int32_t x = 0, y = 0;
  if (!w || !frame_origin(w, &x, &y)) return false;
  *rect = ScreenRect{x, y, x + w->place.frame.right - w->place.frame.left, y + w->place.frame.bottom - w->place.frame.top};
  return true;
}

void client_to_screen(void* window, int32_t* x, int32_t* y) {
  if (X11Window* w = live_window(window)) picture_to_screen(w, x, y);
}

bool window_rect(void* window, ScreenRect* rect) { return client_rect_on_screen(window, rect); }

void set_window_text(void*, const char* text) { x11_set_window_title(text); }

void move_window(void* window, int32_t x, int32_t y) {
  if (X11Window* w = live_window(window)) {
    XMoveWindow(display(), w->frame, x, y);
    XFlush(display());
  }
}

// The server grabs the pointer for the window while a button is down.
void capture_mouse(void*) { x11_input().captured = true; }
void release_capture() { x11_input().captured = false; }
bool has_capture(void*) { return x11_input().captured; }

// The keys as the pump has seen them go down and up.
void held_keys(uint8_t key_state[128]) { key_state_from_keyboard(x11_input().keyboard.vk, key_state); }

}  // namespace

// X has no window classes (the class name goes to the window's WM_CLASS), no OS version
// and no monitor handles.
const WindowSystem* x11_window_system() {
  static constexpr WindowSystem table{
      .os_version = nullptr,
      .monitor_from_cursor = nullptr,
      .monitor_from_window = nullptr,
      .screensaver_active = screensaver_active,
      .set_screensaver_active = set_screensaver_active,
      .register_class = nullptr,
      .unregister_class = nullptr,
      .pointer_in_client = pointer_in_client,
      .track_pointer_leave = track_pointer_leave,
      .cancel_pointer_leave = cancel_pointer_leave,
      .set_cursor_pos = set_cursor_pos,
      .client_to_screen = client_to_screen,
      .show_cursor = show_cursor,
      .clip_cursor = clip_cursor,
      .client_rect_on_screen = client_rect_on_screen,
      .capture_mouse = capture_mouse,
      .release_capture = release_capture,
      .has_capture = has_capture,
      .window_rect = window_rect,
      .set_window_text = set_window_text,
      .move_window = move_window,
      .held_keys = held_keys,
  };
  return &table;
}

}  // namespace zv
