// The memory display: the null driver with a scripted mouse and a close the script sees.
#include "display/memory/memory_driver.h"

namespace zv {

namespace {

// The single state every entry below reads and writes. reset_memory_display replaces it with
// defaults, which also drops both hooks.
MemoryDisplay display;

int32_t memory_open(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return display.open_fails ? -1 : 0;
}

void memory_close() {
  // Only the script's hook runs; the driver itself has nothing to release.
  if (display.on_close) display.on_close();
}

void memory_lock() {}
void memory_unlock() {}

int32_t memory_query_mouse(int32_t* x, int32_t* y, int32_t* wheel, int32_t* buttons, int32_t* clip) {
  // The hook runs before the fields are read, so a hook that moves the mouse or changes buttons
  // shapes this very answer. Wheel and clip are always 0.
  if (display.on_query_mouse) display.on_query_mouse();
  *x = display.mouse_x;
  *y = display.mouse_y;
  *wheel = 0;
  *buttons = display.buttons;
  *clip = 0;
  return 0;
}

// -1 keeps a coordinate; visibility 0 hides the cursor.
void memory_place_mouse(int32_t x, int32_t y, int32_t visibility, int32_t) {
  // Any negative coordinate keeps the old value. Nothing here sets cursor_hidden back to false, so
  // the cursor stays hidden until a reset.
  if (x >= 0) display.mouse_x = x;
  if (y >= 0) display.mouse_y = y;
  if (visibility == 0) display.cursor_hidden = true;
}

}  // namespace

MemoryDisplay& memory_display() { return display; }

void reset_memory_display() { display = MemoryDisplay{}; }

const DisplayDriver memory_driver = {
    .driver_name = "Memory",
    .open_display = memory_open,
    .close_display = memory_close,
    .lock = memory_lock,
    .unlock = memory_unlock,
    .set_palette_entry = nullptr,
    .wait_vblank = nullptr,
    .query_mouse = memory_query_mouse,
    .place_mouse = memory_place_mouse,
    .set_title = nullptr,
    .move_window = nullptr,
    .list_modes = nullptr,
    .present_frame = nullptr,
    .pump_input = nullptr,
};

// The null entry ends the list.
const DisplayDriver* const memory_driver_list[2] = {&memory_driver, nullptr};

}  // namespace zv
