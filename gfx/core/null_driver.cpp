// The null driver: the screen exists only in memory. Smallest possible back-end.
#include "gfx/core/display_driver.h"

namespace zv {

namespace {

void null_lock() {}
void null_unlock() {}

}  // namespace

// Nothing to open or show: every entry but the lock is absent.
const DisplayDriver null_driver = {
    .driver_name = "Null",
    .open_display = nullptr,
    .close_display = nullptr,
    .lock = null_lock,
    .unlock = null_unlock,
    .set_palette_entry = nullptr,
    .wait_vblank = nullptr,
    .query_mouse = nullptr,
    .place_mouse = nullptr,
    .set_title = nullptr,
    .move_window = nullptr,
    .list_modes = nullptr,
    .present_frame = nullptr,
    .pump_input = nullptr,
};

}  // namespace zv
