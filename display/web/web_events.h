// The page's events in the window host's terms. The page queues what the visitor does
// with the keyboard, the pointer and the page itself; each becomes none, one or two
// window events (a key that types a character is followed by its character).
#pragma once

#include <cstdint>

#include "display/host/window_events.h"

namespace zv {

enum PageEventKind : int32_t {
  PAGE_KEY_DOWN = 1,
  PAGE_KEY_UP,
  PAGE_POINTER_MOVE,
  PAGE_BUTTON_DOWN,
  PAGE_BUTTON_UP,
  PAGE_DOUBLE_CLICK,
  PAGE_WHEEL,   // delta: the page's vertical scroll (negative: away from the user)
  PAGE_HWHEEL,  // delta: the page's horizontal scroll (positive: to the right)
  PAGE_POINTER_ENTER,
  PAGE_POINTER_LEAVE,
  PAGE_FOCUS,
  PAGE_BLUR,
  PAGE_LEAVE,   // the visitor leaves the page
  PAGE_RESIZE,  // the picture must be drawn again
};

// Held modifiers as the page reports them.
constexpr uint32_t PAGE_SHIFT = 1;
constexpr uint32_t PAGE_CTRL = 2;
constexpr uint32_t PAGE_ALT = 4;
constexpr uint32_t PAGE_ALTGRAPH = 8;

struct PageEvent {
  int32_t kind;  // PageEventKind
  char code[32];  // keys: the physical key ("KeyA")
  char key[32];   // keys: what it types ("a"), or its name ("Enter")
  uint32_t modifiers;
  bool repeat;     // keys: held down and repeating
  int32_t x, y;    // pointer: picture coordinates
  int32_t screen_x, screen_y;  // pointer: the page's coordinates
  int32_t button;  // the page's button number: 0 left, 1 middle, 2 right, 3 back, 4 forward
  double delta;
};

struct PageWindowEvents {
  int32_t count;
  WindowEvent events[2];
};

PageWindowEvents page_window_events(const PageEvent& event);

}  // namespace zv
