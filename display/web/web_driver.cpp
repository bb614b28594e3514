// The page has one thread, so the picture cannot be shown by a window thread. It goes to the
// canvas when the browser gets control: before each sleep (the program sleeps in every
// frame, while waiting for a key and between frames), unless the program holds the screen
// locked. Only what changed is converted, as bytes R, G, B, A, and copied to the canvas.
#include "display/web/web_driver.h"

#include <cstring>

#include "display/blit/blit.h"
#include "display/host/change_filter.h"
#include "display/host/key_polling.h"
#include "display/host/window_host.h"
#include "display/host/window_procedure.h"
#include "display/web/web_page.h"
#include "platform/memory.h"
#include "platform/web/page_yield.h"
#include "gfx/core/screen_access.h"

namespace zv {

namespace {

struct WebDisplay {
  ChangeFilter filter;
  SpanBlitFunction convert;
  uint8_t* pixels;  // the picture as the canvas takes it: width x display height, 4 bytes each
  int32_t width, height;
  bool open;
};

WebDisplay web;

// Canvas pixels are R, G, B, A bytes, and a pixel with alpha 0 would be transparent.
void make_opaque(const PictureRect& r) {
  for (int32_t y = r.y; y < r.y + r.height; ++y) {
    uint8_t* row = web.pixels + (static_cast<size_t>(y) * web.width + r.x) * 4;
    for (int32_t x = 0; x < r.width; ++x) row[x * 4 + 3] = 0xFF;
  }
}

void send_rect(const PictureRect& r, void*) {
  make_opaque(r);
  page_canvas_put(web.pixels, web.width, web.height, r.x, r.y, r.width, r.height);
}

void update(GraphicsState* gs) {
  if (window_host.palette_dirty) {
    mark_all_rows_dirty();
    window_host.palette_dirty = 0;
  }
  if (change_filter_collect(&web.filter, *gs) > 0) {
    host_picture_shown();
    page_picture_shown(host_state.pictures_shown);
  }
  send_collected(&web.filter, *gs, ChangeTarget{web.convert, web.pixels, web.width * 4, send_rect, nullptr});
  const int32_t repeat = gs->scanline_size > 1 ? gs->scanline_size : 1;
  if (gs->dirty) std::memset(gs->dirty, 0, static_cast<size_t>(gs->height) * repeat);
  poll_key_state();
}

// What the program drew until now, unless it is in the middle of a locked frame.
void before_yield() {
  GraphicsState* gs = current_screen;
  if (!web.open || !gs || (gs->flags & GS_LOCKED)) return;
  update(gs);
}

// The page's events of the pause, through the host's rules.
void after_yield() {
  if (!web.open) return;
  PageEvent page{};
  while (web.open && page_next_event(&page)) {
    const PageWindowEvents typed = page_window_events(page);
    for (int32_t i = 0; i < typed.count; ++i) {
      page_track_key(typed.events[i]);
      handle_window_event(&web, typed.events[i]);
    }
  }
}

constexpr platform::YieldHooks YIELD_HOOKS = {.before = before_yield, .after = after_yield};

void close_hook() {
  platform::set_yield_hooks(nullptr);
  if (web.open) page_canvas_close();
  change_filter_close(&web.filter);
  std::free(web.pixels);
  web = WebDisplay{};
  window_host.blit = nullptr;
  window_host.window = nullptr;
}

int32_t open_hook() {
  close_hook();
  GraphicsState* gs = current_screen;
  if (!gs) return -1;
  web.width = window_host.width;
  web.height = window_host.height;
  // red_low: red in the lowest byte, so the bytes in memory are R, G, B and the fourth.
  window_host.blit = choose_blitter(32, 1);
  web.convert = choose_span_blitter(32, 1);
  if (!window_host.blit || !web.convert) return -1;
  web.pixels = static_cast<uint8_t*>(platform::mem_calloc(static_cast<size_t>(web.width) * web.height, 4));
  if (!web.pixels || !change_filter_open(&web.filter, *gs, true)) return -1;
  if (!page_canvas_open(web.width, web.height, window_host.flags)) return -1;
  web.open = true;
  window_host.window = &web;
  if (gs->refresh_rate == 0) gs->refresh_rate = 60;
  mark_all_rows_dirty();
  platform::set_yield_hooks(&YIELD_HOOKS);
  return 0;
}

void paint_hook() {
  change_filter_forget(&web.filter);
  mark_all_rows_dirty();
}

int32_t web_open_display(const char* title, int32_t width, int32_t height, int32_t depth, int32_t refresh_rate,
                         int32_t flags) {
  window_host = WindowHost{};
  // The page has no OpenGL screen and no shaped windows.
  if (flags & (SCREEN_OPENGL | SCREEN_SHAPED_WINDOW)) return -1;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return -1;
  window_host.driver_open_hook = open_hook;
  window_host.driver_close_hook = close_hook;
  window_host.driver_paint_hook = paint_hook;
  window_host.window_thread_main = nullptr;  // no window thread: the host opens us here
  set_window_system(page_window_system());
  if (host_open(title, width, height, depth < 8 ? 8 : depth, refresh_rate, flags) != 0) return -1;
  host_set_title(title);  // the window title is the page's
  return 0;
}

void web_close_display() {
  host_close();
  close_hook();
}

}  // namespace

const DisplayDriver web_driver = {
    .driver_name = "Web",
    .open_display = web_open_display,
    .close_display = web_close_display,
    .lock = host_lock,
    .unlock = host_unlock,
    .set_palette_entry = host_set_palette_entry,
    .wait_vblank = host_wait_vblank,
    .query_mouse = host_query_mouse,
    .place_mouse = host_place_mouse,
    .set_title = host_set_title,
    .move_window = host_move_window,
    .list_modes = nullptr,
    .present_frame = nullptr,
    .pump_input = nullptr,
};

}  // namespace zv
