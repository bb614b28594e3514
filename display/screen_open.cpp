// Opening the graphics screen: the console operations it takes over while it is open
// (an empty slot leaves the operation to the console) and the public entries that open
// it with them and the built-in drivers.
#include "display/screen_open.h"

#include "gfx/core/ports.h"
#include "gfx/text/fonts.h"
#include "gfx/text/graphics_text.h"
#include "input/input_hooks.h"

namespace zv {

namespace {

// Stubs for the table: there is no view to update, and the queried flag is always 0.
void graphics_view_update() {}
int32_t graphics_query_flag() { return 0; }

// The entries are positional, so their order must follow RuntimeHooks' fields.
constexpr RuntimeHooks graphics_table = {
    gfx_key_string,
    gfx_wait_key,
    gfx_key_pending,
    gfx_clear_screen,
    gfx_set_color,
    gfx_locate,
    gfx_set_width,
    gfx_get_column,
    gfx_get_row,
    gfx_get_cursor,
    gfx_get_size,
    gfx_print_text,
    gfx_print_wide_text,
    gfx_read_line,
    gfx_key_held,
    gfx_get_mouse,
    gfx_set_mouse,
    graphics_port_in,
    graphics_port_out,
    graphics_view_update,
    gfx_line_input,
    gfx_line_input_wide,
    gfx_read_cell,
    gfx_sleep,
    graphics_query_flag,
    screen_copy_page,
    screen_set_pages,
};

const ScreenServices builtin_services() { return {display_driver_list(), &graphics_table}; }

int32_t open_screen(const ScreenRequest& request, int32_t mode_num, int32_t depth, int32_t num_pages,
                    int32_t refresh_rate, int32_t flags) {
  const ScreenServices services = builtin_services();
  int32_t result = set_mode(&services, &request, mode_num, depth, num_pages, refresh_rate, flags);
  // The console's current row goes back to 0 only when the open succeeds.
  if (result == 0) console_set_current_row(0);
  return result;
}

}  // namespace

const RuntimeHooks& graphics_hooks() { return graphics_table; }

int32_t screen_set_mode(int32_t mode, int32_t depth, int32_t num_pages, int32_t flags, int32_t refresh_rate) {
  // Mode 0 passes set_mode no services and no request.
  if (mode == 0) return set_mode(nullptr, nullptr, 0, depth, num_pages, refresh_rate, flags);
  const ModeInfo* row = mode_info(mode);
  // Unknown modes and rows of width 0 are refused before the open screen is touched.
  if (!row || row->width == 0) return set_error(ERR_ILLEGAL_CALL);
  ScreenRequest request = {row->width, row->height, row->depth, row->scanline_size,
                           row->palette, row->font,   row->text_w, row->text_h};
  return open_screen(request, mode, depth, num_pages, refresh_rate, flags);
}

int32_t screen_set_mode_pages(int32_t mode, int32_t work_page, int32_t visible_page) {
  // Opens with 0 for depth, pages, flags and refresh rate. The pages are set only when either one
  // is non-zero; otherwise the error is cleared with ERR_NONE.
  int32_t result = screen_set_mode(mode, 0, 0, 0, 0);
  if (result != 0) return result;
  if (work_page || visible_page) return page_set(work_page, visible_page);
  return set_error(ERR_NONE);
}

int32_t screen_set_resolution(int32_t width, int32_t height, int32_t depth, int32_t num_pages, int32_t flags,
                              int32_t refresh_rate) {
  // Bit d - 1 of the mask is set for each accepted depth d.
  constexpr uint32_t ACCEPTED_DEPTHS = 0x8080C08Bu;
  // Depth 8 tests bit 7, which is set; depth 9 tests bit 8, which is clear, so it is refused.
  if (width <= 0 || height <= 0 || depth < 1 || depth > 32 || !((ACCEPTED_DEPTHS >> (depth - 1)) & 1))
    return set_error(ERR_ILLEGAL_CALL);
  // The text grid is width/8 by height/8, so 800x600 gives 100 by 75. The mode number is -1
  // because no table row is used.
  ScreenRequest request = {width, height, depth, 1, &palette_256, &font_8x8, width / 8, height / 8};
  return open_screen(request, -1, depth, num_pages, refresh_rate, flags);
}

}  // namespace zv
