// The event pump: X events of the host's window become the host's typed window events.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "display/host/window_host.h"
#include "display/host/window_procedure.h"
#include "display/host/x11/x11_host.h"
#include "input/keys.h"

namespace zv {

namespace {

X11InputState pump_state;  // what the pump knows between events

constexpr uint32_t DOUBLE_CLICK_MS = 500;
constexpr int32_t DOUBLE_CLICK_DISTANCE = 4;

void send(const WindowEvent& event) { handle_window_event(window_host.window, event); }

// A point of the frame on the picture, whose pixels the view shows scaled.
void to_picture(const X11Window& w, int32_t x, int32_t y, int32_t* px, int32_t* py) {
  *px = x11_picture_coordinate(x, w.place.view_x, w.place.scale, w.width);
  *py = x11_picture_coordinate(y, w.place.view_y, w.place.scale, w.height);
}

void add(X11WindowEvents* out, const WindowEvent& event) {
  if (out->count < X11_MAX_EVENTS) out->events[out->count++] = event;
}

void add(X11WindowEvents* out, int32_t kind) { add(out, window_event(kind)); }

void pointer_moved(X11WindowEvents* out, const X11Window& w, int32_t x, int32_t y, int32_t x_root, int32_t y_root) {
  WindowEvent event = window_event(WE_POINTER_MOVE);
  event.pointer = PointerEventData{.x = 0, .y = 0, .screen_x = x_root, .screen_y = y_root, .screen_known = true};
  to_picture(w, x, y, &event.pointer.x, &event.pointer.y);
  add(out, event);
}

int32_t button_bit(unsigned int button) {
  switch (button) {
    case Button1: return BUTTON_LEFT;
    case Button2: return BUTTON_MIDDLE;
    case Button3: return BUTTON_RIGHT;
    case 8: return BUTTON_EXTRA1;
    case 9: return BUTTON_EXTRA2;
    default: return 0;
  }
}

// X has no double clicks: a second press of the same button soon and near enough is one.
bool is_double_click(X11InputState* input, const XButtonEvent& event, int32_t bit) {
  bool near = std::abs(event.x - input->last_click_x) <= DOUBLE_CLICK_DISTANCE &&
              std::abs(event.y - input->last_click_y) <= DOUBLE_CLICK_DISTANCE;
  bool soon = static_cast<uint32_t>(event.time - input->last_click_time) <= DOUBLE_CLICK_MS;
  bool twice = input->last_click_button == bit && near && soon;
  input->last_click_button = twice ? 0 : bit;
  input->last_click_time = static_cast<uint32_t>(event.time);
  input->last_click_x = event.x;
  input->last_click_y = event.y;
  return twice;
}

// Buttons 4 and 5 turn the wheel, 6 and 7 the horizontal wheel; they have no release.
void button_event(X11WindowEvents* out, X11InputState* input, const X11Window& w, const XButtonEvent& event,
                  bool down) {
  pointer_moved(out, w, event.x, event.y, event.x_root, event.y_root);
  WindowEvent typed{};
  if (event.button >= 4 && event.button <= 7) {
    if (!down) return;
    typed.kind = event.button <= 5 ? WE_WHEEL : WE_HWHEEL;
    typed.wheel = WheelEventData{event.button == 4 || event.button == 7 ? 1 : -1};
    add(out, typed);
    return;
  }
  const int32_t bit = button_bit(event.button);
  if (bit == 0) return;
  typed.kind = !down ? WE_BUTTON_UP : is_double_click(input, event, bit) ? WE_BUTTON_DOUBLE : WE_BUTTON_DOWN;
  typed.button = ButtonEventData{bit};
  add(out, typed);
}

void activate(X11WindowEvents* out, X11InputState* input, bool active, bool minimised) {
  if (!active) x11_clear_keyboard(&input->keyboard);
  WindowEvent event = window_event(WE_ACTIVATE);
  event.activate = ActivateEventData{active, minimised};
  add(out, event);
}

bool crossing_counts(const XCrossingEvent& event) {
  return event.mode == NotifyNormal && event.detail != NotifyInferior;
}

bool focus_counts(const XFocusChangeEvent& event) {
  return (event.mode == NotifyNormal || event.mode == NotifyWhileGrabbed) && event.detail != NotifyInferior &&
         event.detail != NotifyPointer;
}

// A window manager maximising the window asks for full screen.
bool maximised(const X11Connection& c, const X11Window& w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(c.display, w.frame, c.atoms.net_wm_state, 0, 32, False, XA_ATOM, &type, &format, &count,
                         &after, &data) != Success || !data) {
    return false;
  }
  bool horizontal = false, vertical = false;
  const Atom* states = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count; ++i) {
    horizontal |= states[i] == c.atoms.net_wm_state_maximized_horz;
    vertical |= states[i] == c.atoms.net_wm_state_maximized_vert;
  }
  XFree(data);
  return horizontal && vertical;
}

// The key as the layout gives it: the symbol without Ctrl and Alt (the host applies
// those itself) and the key's unshifted symbol.
X11Key layout_key(XKeyEvent* event) {
  XKeyEvent plain = *event;
  plain.state &= ~static_cast<unsigned>(ControlMask | Mod1Mask);
  char text[8];
  KeySym keysym = NoSymbol;
  XLookupString(&plain, text, sizeof text, &keysym, nullptr);
  return X11Key{event->keycode, static_cast<uint32_t>(XLookupKeysym(event, 0)), static_cast<uint32_t>(keysym)};
}

void dispatch(const X11Connection& c, X11Window& w, XEvent& event) {
  X11Key key{};
  if (event.type == KeyPress || event.type == KeyRelease) key = layout_key(&event.xkey);
  const X11WindowEvents typed = x11_window_events(event, w, c.atoms, key, &pump_state);
  for (int32_t i = 0; i < typed.count; ++i) send(typed.events[i]);
  switch (event.type) {
    case PropertyNotify:
      if (event.xproperty.atom == c.atoms.net_wm_state && !(window_host.flags & SCREEN_FULLSCREEN) && maximised(c, w)) {
        send(window_event(WE_MAXIMISED));
      }
      break;
    case ConfigureNotify:
      // A locker's window changed size: the driver places the picture again.
      if (event.xconfigure.window == w.target && w.target != None) {
        w.target_width = event.xconfigure.width;
        w.target_height = event.xconfigure.height;
      }
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == w.frame) w.destroyed = true;
      break;
    default:
      break;
  }
}

}  // namespace

X11InputState& x11_input() { return pump_state; }

X11WindowEvents x11_window_events(const XEvent& event, const X11Window& w, const X11Atoms& atoms, const X11Key& key,
                                  X11InputState* state) {
  X11WindowEvents out{};
  switch (event.type) {
    case KeyPress:
    case KeyRelease: {
      X11KeyEvents keys = x11_key_event(&state->keyboard, key, event.type == KeyPress);
      if (!keys.valid) break;
      add(&out, keys.key);
      if (keys.has_character) add(&out, keys.character);
      break;
    }
    case MotionNotify:
      pointer_moved(&out, w, event.xmotion.x, event.xmotion.y, event.xmotion.x_root, event.xmotion.y_root);
      break;
    case ButtonPress:
    case ButtonRelease:
      button_event(&out, state, w, event.xbutton, event.type == ButtonPress);
      break;
    case EnterNotify:
      // The position comes with the crossing; the host's first sight of the pointer is its enter.
      if (crossing_counts(event.xcrossing)) {
        pointer_moved(&out, w, event.xcrossing.x, event.xcrossing.y, event.xcrossing.x_root, event.xcrossing.y_root);
      }
      break;
    case LeaveNotify:
      if (!crossing_counts(event.xcrossing) || !state->leave_requested) break;
      state->leave_requested = false;
      add(&out, WE_POINTER_LEAVE);
      break;
    case FocusIn:
    case FocusOut:
      if (focus_counts(event.xfocus)) activate(&out, state, event.type == FocusIn, false);
      break;
    case UnmapNotify:
      if (event.xunmap.window == w.frame) activate(&out, state, false, true);
      break;
    case Expose:
      if (event.xexpose.window == w.view && event.xexpose.count == 0) add(&out, WE_PAINT);
      break;
    case ClientMessage:
      if (event.xclient.message_type == atoms.wm_protocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == atoms.wm_delete_window) {
        add(&out, WE_CLOSE);
      }
      break;
    case DestroyNotify:
      // Gone for good: ask the program to close, as the close button does.
      if (event.xdestroywindow.window == w.frame) add(&out, WE_CLOSE);
      break;
    default:
      break;
  }
  return out;
}

void pump_messages() {
  const X11Connection* c = x11_connection();
  if (!c) return;
  if (x11_connection_lost()) {
    // Nothing will ever arrive again: the window is as good as closed, and every wait
    // of the program for a key ends as it would on the close button.
    if (X11Window* w = x11_host_window()) w->destroyed = true;
    if (!key_waiting()) send(window_event(WE_CLOSE));
    return;
  }
  // The window is looked up again for each event: a switch re-creates it inside a dispatch.
  while (X11Window* w = x11_host_window()) {
    if (w->destroyed || !XPending(c->display)) break;
    XEvent event;
    XNextEvent(c->display, &event);
    if (event.xany.window != w->frame && event.xany.window != w->view &&
        (w->target == None || event.xany.window != w->target)) {
      continue;
    }
    dispatch(*c, *w, event);
  }
}

void x11_prime_pointer() {
  const X11Connection* c = x11_connection();
  X11Window* w = x11_host_window();
  if (!c || !w) return;
  Window root, child;
  int rx = 0, ry = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(c->display, w->frame, &root, &child, &rx, &ry, &x, &y, &mask)) return;
  const int32_t fw = w->place.frame.right - w->place.frame.left;
  const int32_t fh = w->place.frame.bottom - w->place.frame.top;
  host_state.cursor_in_client = x >= 0 && y >= 0 && x < fw && y < fh;
  if (!host_state.cursor_in_client) return;
  to_picture(*w, x, y, &host_state.mouse_x, &host_state.mouse_y);
  host_state.last_cursor_x = rx;
  host_state.last_cursor_y = ry;
}

void x11_held_keys(uint8_t key_state[128]) {
  const X11Connection* c = x11_connection();
  if (!c || !key_state) return;
  char keymap[32] = {};
  XQueryKeymap(c->display, keymap);
  x11_key_state_from_keymap(reinterpret_cast<const uint8_t*>(keymap), key_state);
}

}  // namespace zv
