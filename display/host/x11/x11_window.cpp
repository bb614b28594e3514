// The host's window on X: a frame with the window manager hints for the host's flags,
// the view inside it, the cursors, and the wait until it is shown and focused.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>

#include "display/host/window_host.h"
#include "display/host/x11/x11_host.h"
#include "platform/code_page.h"
#include "platform/message_box_rules.h"
#include "platform/platform.h"

namespace zv {

namespace {

// The one window record; x11_host_window hands it out only while window_host.window points to it,
// and destroy_host_window zeroes it.
X11Window host_window;
// Read when a window is created, so setting it affects only windows made afterwards.
Window target_window = None;

// Input, crossing and focus, the frame's own map, unmap, configure and destroy, and property
// changes such as the window manager's maximise state.
constexpr long FRAME_EVENTS = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                              PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                              StructureNotifyMask | PropertyChangeMask;
// Polled every 5 ms in show_and_focus, so at most 400 checks for MapNotify.
constexpr int32_t MAP_WAIT_MS = 2000;

// The hints a window manager reads for decorations (the Motif layout all of them know).
struct MotifHints {
  // Five longs in this order; the property is written as five items of format 32.
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long input_mode;
  unsigned long status;
};
// Says only the decorations field counts; with decorations 0 the manager draws none.
constexpr unsigned long MOTIF_HINTS_DECORATIONS = 2;

// An all-zero 8x8 bitmap as both shape and mask shows no pixel; the cursor keeps its own copy, so
// the bitmap is freed at once.
Cursor make_blank_cursor(Display* d, Window w) {
  static const char empty[8] = {};
  Pixmap bitmap = XCreateBitmapFromData(d, w, empty, 8, 8);
  XColor black{};
  Cursor cursor = XCreatePixmapCursor(d, bitmap, bitmap, &black, &black, 0, 0);
  XFreePixmap(d, bitmap);
  return cursor;
}

// Writes size, class, protocol, decoration and state hints from window_host.flags as they stand;
// creation and restyling both call it before mapping, so the manager reads them at the map.
void set_hints(const X11Connection& c, Window frame, const X11Placement& place) {
  Display* d = c.display;
  const int32_t flags = window_host.flags;
  const int32_t w = place.frame.right - place.frame.left;
  const int32_t h = place.frame.bottom - place.frame.top;
  XSizeHints size{};
  // Equal minimum and maximum fix the size: a frame from 100 to 740 stays 640 wide.
  size.flags = PPosition | PSize | USPosition | PMinSize | PMaxSize;
  size.x = place.frame.left;
  size.y = place.frame.top;
  size.width = size.min_width = size.max_width = w;
  size.height = size.min_height = size.max_height = h;
  // A window whose maximise must switch to full screen may grow; the switch then rebuilds it.
  if (!(flags & SCREEN_FULLSCREEN) && !(flags & SCREEN_NO_SWITCH)) size.flags &= ~PMaxSize;
  XSetWMNormalHints(d, frame, &size);

  XClassHint class_hint{window_host.class_name, window_host.class_name};
  XSetClassHint(d, frame, &class_hint);
  // With WM_DELETE_WINDOW the close button arrives as a ClientMessage, which the pump turns into
  // WE_CLOSE.
  Atom protocols[] = {c.atoms.wm_delete_window};
  XSetWMProtocols(d, frame, protocols, 1);

  // A restyled window must lose what its former style asked for.
  if ((flags & SCREEN_FULLSCREEN) || (flags & SCREEN_NO_FRAME)) {
    MotifHints hints{MOTIF_HINTS_DECORATIONS, 0, 0, 0, 0};
    XChangeProperty(d, frame, c.atoms.motif_wm_hints, c.atoms.motif_wm_hints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&hints), 5);
  } else {
    XDeleteProperty(d, frame, c.atoms.motif_wm_hints);
  }
  // Only full screen and above can be asked, so two slots suffice; with none the property is
  // removed so a restyle drops the former states.
  Atom states[2];
  int count = 0;
  if (flags & SCREEN_FULLSCREEN) states[count++] = c.atoms.net_wm_state_fullscreen;
  if (flags & SCREEN_ALWAYS_ON_TOP) states[count++] = c.atoms.net_wm_state_above;
  if (count) {
    XChangeProperty(d, frame, c.atoms.net_wm_state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), count);
  } else {
    XDeleteProperty(d, frame, c.atoms.net_wm_state);
  }
}

// The plain name gets the title as given; the UTF-8 name property gets it converted from code page
// 1252.
void set_title(const X11Connection& c, Window frame, const char* title) {
  XStoreName(c.display, frame, title);
  std::string utf8 = cp1252_to_utf8(title);
  XChangeProperty(c.display, frame, c.atoms.net_wm_name, c.atoms.utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}

// Waits until the frame is shown, then gives it the keyboard (as bringing a window to
// the foreground does); without a window manager nobody else would.
void show_and_focus(Display* d, Window frame) {
  // The flush sends the map before polling, since XCheckTypedWindowEvent only reads what has
  // arrived.
  XMapRaised(d, frame);
  XFlush(d);
  XEvent event;
  // Polls rather than blocks, so a manager that never maps the frame costs at most MAP_WAIT_MS;
  // the focus is set either way.
  for (int32_t waited = 0; waited < MAP_WAIT_MS; waited += 5) {
    if (XCheckTypedWindowEvent(d, frame, MapNotify, &event)) break;
    platform::sleep_ms(5);
  }
  XSetInputFocus(d, frame, RevertToPointerRoot, CurrentTime);
  XSync(d, False);
  x11_take_error();  // a window manager may refuse the focus; that is its call
}

// Inside the target the frame only needs to hear of its own end; input stays with the
// target's owner, which the frame must not take by selecting it.
int32_t create_in_target(const X11Connection& c, const X11Placement& place) {
  Display* d = c.display;
  // Structure events on the target bring its resizes to the pump as ConfigureNotify, which updates
  // target_width and target_height.
  XSelectInput(d, target_window, StructureNotifyMask);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(d, c.screen);
  attributes.event_mask = StructureNotifyMask;
  // Drawing on the root window, a window manager must not take the frame for a new
  // top-level window to decorate.
  attributes.override_redirect = True;
  host_window.target = target_window;
  // The frame sits at 0,0 of the target with the placement's right and bottom as its size, which
  // also stand as the target's last known size.
  host_window.target_width = place.frame.right;
  host_window.target_height = place.frame.bottom;
  host_window.frame = XCreateWindow(d, target_window, 0, 0, static_cast<unsigned>(place.frame.right),
                                    static_cast<unsigned>(place.frame.bottom), 0, CopyFromParent, InputOutput,
                                    CopyFromParent, CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
  // A vanished target makes creation fail only on the server; the sync brings that error in before
  // it is judged.
  XSync(d, False);
  return x11_take_error() == 0 ? 0 : -1;
}

}  // namespace

void x11_set_target_window(Window target) { target_window = target; }
Window x11_target_window() { return target_window; }

// Errors of asking about a vanished target are taken and dropped; a zero status then returns false
// and leaves width and height unwritten.
bool x11_target_size(int32_t* width, int32_t* height) {
  const X11Connection* c = x11_connection();
  if (!c || target_window == None) return false;
  XWindowAttributes attributes{};
  const Status status = XGetWindowAttributes(c->display, target_window, &attributes);
  x11_take_error();
  if (!status) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

// True only for a live frame in a target whose reported size differs from the placed frame, e.g. a
// target grown to 1920 wide around a frame placed 1280 wide.
bool x11_target_resized() {
  const X11Window* w = x11_host_window();
  return w && w->target != None && !w->destroyed &&
         (w->target_width != w->place.frame.right - w->place.frame.left ||
          w->target_height != w->place.frame.bottom - w->place.frame.top);
}

// The record persists between windows; window_host.window alone decides whether it is handed out.
X11Window* x11_host_window() { return window_host.window ? &host_window : nullptr; }

int32_t create_host_window(const X11Placement& place, int32_t width, int32_t height,
                           const X11ViewVisual* view_visual) {
  const X11Connection* c = x11_connection();
  if (!c) return -1;
  Display* d = c->display;
  host_window = X11Window{};
  host_window.place = place;
  host_window.width = width;
  host_window.height = height;
  const unsigned long black = BlackPixel(d, c->screen);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = black;
  attributes.event_mask = FRAME_EVENTS;
  const int32_t fw = place.frame.right - place.frame.left;
  const int32_t fh = place.frame.bottom - place.frame.top;
  // In a target the frame gets no hints, title, covers or focus; otherwise it is a top-level child
  // of the root at the placement's position.
  if (target_window != None) {
    if (create_in_target(*c, place) != 0) return -1;
  } else {
    host_window.frame = XCreateWindow(d, c->root, place.frame.left, place.frame.top, static_cast<unsigned>(fw),
                                      static_cast<unsigned>(fh), 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixel | CWEventMask, &attributes);
  }
  // Failing here returns before window_host.window is set, so x11_host_window keeps returning
  // null.
  if (!host_window.frame) return -1;
  // The view paints itself (no background), so exposing it does not flash black.
  XSetWindowAttributes view_attributes{};
  view_attributes.event_mask = ExposureMask;
  view_attributes.background_pixmap = None;
  unsigned long view_mask = CWBackPixmap | CWEventMask;
  int view_depth = CopyFromParent;
  Visual* visual = CopyFromParent;
  if (view_visual) {
    // A visual unlike the parent's needs a colormap and a border of its own.
    host_window.view_colormap = XCreateColormap(d, c->root, view_visual->visual, AllocNone);
    view_attributes.colormap = host_window.view_colormap;
    view_attributes.border_pixel = 0;
    view_mask |= CWColormap | CWBorderPixel;
    view_depth = view_visual->depth;
    visual = view_visual->visual;
  }
  host_window.view = XCreateWindow(d, host_window.frame, place.view_x, place.view_y,
                                   static_cast<unsigned>(place.view_width), static_cast<unsigned>(place.view_height),
                                   0, view_depth, InputOutput, visual, view_mask, &view_attributes);
  // Only the arrow is defined now; both cursors are freed in destroy_host_window.
  host_window.blank_cursor = make_blank_cursor(d, host_window.frame);
  host_window.arrow_cursor = XCreateFontCursor(d, 68);  // XC_left_ptr
  XDefineCursor(d, host_window.frame, host_window.arrow_cursor);
  XMapWindow(d, host_window.view);
  // From here on x11_host_window returns this record.
  window_host.window = &host_window;
  // A window in a target is mapped and synced at once, without the wait for MapNotify.
  if (target_window != None) {
    XMapWindow(d, host_window.frame);
    XSync(d, False);
    return 0;
  }
  set_hints(*c, host_window.frame, place);
  set_title(*c, host_window.frame, window_host.title);
  // The covers go up before the frame is shown, so the other monitors turn black together with it.
  if (window_host.flags & SCREEN_FULLSCREEN) x11_cover_other_monitors(*c, place.frame, &host_window.covers);
  show_and_focus(d, host_window.frame);
  return 0;
}

// Frees the server side of the window, then syncs and drops the errors, so a frame or cursor
// already gone does no harm.
void destroy_host_window() {
  const X11Connection* c = x11_connection();
  if (!c || !window_host.window) return;
  Display* d = c->display;
  // A frame destroyed by someone else is not destroyed again; destroying it takes the view, its
  // child, along.
  if (!host_window.destroyed) XDestroyWindow(d, host_window.frame);
  x11_remove_covers(*c, &host_window.covers);
  XFreeCursor(d, host_window.blank_cursor);
  XFreeCursor(d, host_window.arrow_cursor);
  if (host_window.view_colormap) XFreeColormap(d, host_window.view_colormap);
  XSync(d, False);
  x11_take_error();
  // Clearing the pointer first makes x11_host_window return null before the record is zeroed.
  window_host.window = nullptr;
  host_window = X11Window{};
}

void x11_hide_host_window() {
  const X11Connection* c = x11_connection();
  if (!c || !window_host.window || host_window.destroyed) return;
  // Withdrawing unmaps the frame and tells the manager, keeping the view and its contents;
  // x11_restyle_host_window shows it again.
  XWithdrawWindow(c->display, host_window.frame, c->screen);
  XSync(c->display, False);
  x11_take_error();
}

// Reuses the kept frame and view: hints first, then geometry for both, then map and focus as at
// creation.
int32_t x11_restyle_host_window(const X11Placement& place) {
  const X11Connection* c = x11_connection();
  if (!c || !window_host.window || host_window.destroyed) return -1;
  Display* d = c->display;
  // The stored placement is what coordinate mapping and x11_target_resized use from now on.
  host_window.place = place;
  set_hints(*c, host_window.frame, place);
  XMoveResizeWindow(d, host_window.frame, place.frame.left, place.frame.top,
                    static_cast<unsigned>(place.frame.right - place.frame.left),
                    static_cast<unsigned>(place.frame.bottom - place.frame.top));
  XMoveResizeWindow(d, host_window.view, place.view_x, place.view_y, static_cast<unsigned>(place.view_width),
                    static_cast<unsigned>(place.view_height));
  show_and_focus(d, host_window.frame);
  return 0;
}

void x11_set_window_title(const char* title) {
  const X11Connection* c = x11_connection();
  // Frames in a target and destroyed frames keep their title; the flush sends it without waiting
  // for the next pump.
  if (c && window_host.window && !host_window.destroyed && host_window.target == None) {
    set_title(*c, host_window.frame, title);
    XFlush(c->display);
  }
}

}  // namespace zv
