// A display that lives only in memory and does what its script says: the screen opens
// (or fails to), the mouse is where the script puts it, and the script hears of each
// mouse query and of the close. For programs run without a display: the saver's
// harness, the example renderer and the tests.
#pragma once

#include <cstdint>
#include <functional>

#include "gfx/core/display_driver.h"

namespace zv {

struct MemoryDisplay {
  bool open_fails = false;
  int32_t mouse_x = 0;
  int32_t mouse_y = 0;
  int32_t buttons = 0;
  bool cursor_hidden = false;  // a place_mouse asked to hide the cursor
  // Before each mouse query answers.
  std::function<void()> on_query_mouse;
  // When the display closes, before any of the screen's buffers is freed.
  std::function<void()> on_close;
};

// The one memory display; reset it before a run.
MemoryDisplay& memory_display();
void reset_memory_display();

extern const DisplayDriver memory_driver;
// A driver list holding only the memory driver, for set_display_driver_list.
extern const DisplayDriver* const memory_driver_list[2];

}  // namespace zv
