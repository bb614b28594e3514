// Opening the graphics screen with the built-in display drivers and the graphics
// operations in the runtime's hooks: the one place that knows every back-end.
#pragma once

#include <cstdint>

#include "gfx/core/screen.h"

namespace zv {

// Mode 0 closes the screen. Returns 1 for a mode outside 0-21 or unsupported (the open
// screen stays as it was) and when no screen could be opened.
int32_t screen_set_mode(int32_t mode, int32_t depth, int32_t num_pages, int32_t flags, int32_t refresh_rate);
int32_t screen_set_mode_pages(int32_t mode, int32_t work_page, int32_t visible_page);
// Depth one of 1, 2, 4, 8, 15, 16, 24, 32; sizes positive and small enough to address.
int32_t screen_set_resolution(int32_t width, int32_t height, int32_t depth, int32_t num_pages, int32_t flags,
                              int32_t refresh_rate);

// The graphics operations put into the runtime's hooks while a screen is open.
const RuntimeHooks& graphics_hooks();

// The drivers tried in order of preference, ending in a null entry.
const DisplayDriver* const* display_driver_list();
// Tests put their own list in place; null restores the built-in one.
void set_display_driver_list(const DisplayDriver* const* list);

// Gives the message boxes the dialogs of the desktops the back-ends know (Wayland's).
void install_desktop_dialogs();

}  // namespace zv
