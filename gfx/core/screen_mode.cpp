// Opening and closing the graphics screen.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "gfx/core/palette.h"
#include "gfx/core/row_knowledge.h"
#include "gfx/core/pixel_ops.h"
#include "gfx/core/screen.h"
#include "gfx/text/fonts.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "runtime/strings.h"
#include "gfx/core/screen_access.h"

namespace zv {

namespace {

// Each screen that is built takes the next value as its id. A context recorded against an earlier
// screen then no longer matches the open one.
uint32_t next_screen_id = 1;
bool exit_handler_registered = false;
// -1 means no limit. A count n lets the next n allocations through, and after that every
// allocation fails until limit_screen_allocations is called again.
int32_t allocations_left = -1;

bool may_allocate() {
  if (allocations_left == 0) return false;
  if (allocations_left > 0) --allocations_left;
  return true;
}

void* screen_calloc(size_t count, size_t size) {
  // A zero count or size is raised to 1, so every granted request returns a real block. A refused
  // request returns null, just as a failed allocation does.
  return may_allocate() ? platform::mem_calloc(count ? count : 1, size ? size : 1) : nullptr;
}

// Sizes derived from a request, checked before the open screen is touched.
struct ScreenLayout {
  int32_t depth;
  int32_t bytes_per_pixel;
  int32_t pitch;
  uint32_t colour_mask;
  // Bytes of one page: pitch times height.
  size_t page_bytes;
  // One dirty byte per display row: height times scanline_size.
  size_t dirty_bytes;
};

bool is_requestable_depth(int32_t depth) {
  return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// Example: a request of depth 8 with mode_num 14 and requested_depth 24 becomes depth 32 with 4
// bytes per pixel, mask 0xFFFFFFFF and pitch width*4. The divisions below rely on num_pages being
// at least 1, which set_mode ensures.
bool plan_layout(const ScreenRequest& request, int32_t mode_num, int32_t requested_depth, int32_t num_pages,
                 int32_t flags, ScreenLayout* out) {
  if (request.width < 1 || request.height < 1 || request.scanline_size < 1) return false;
  int32_t depth = request.depth;
  // The depth argument replaces the request's own depth only for modes above 13, and only when it
  // names a requestable depth.
  if (mode_num > 13 && is_requestable_depth(requested_depth)) depth = requested_depth;
  // Negative flags skip every flag test, here and in set_mode.
  if (flags >= 0 && (flags & SCREEN_OPENGL) && depth < 16) depth = 16;
  uint32_t mask;
  if (depth == 15 || depth == 16) {
    depth = 16;
    mask = 0xFFFF;
  } else if (depth == 24 || depth == 32) {
    depth = 32;
    mask = 0xFFFFFFFFu;
  } else if (depth == 1 || depth == 2 || depth == 4 || depth == 8) {
    mask = (1u << depth) - 1;
  } else {
    return false;
  }
  // Depths 1, 2 and 4 still take a whole byte per pixel: (4+7)/8 = 1. Depth 16 gives 2 bytes.
  int32_t bpp = (depth + 7) / 8;
  // Every size below must fit the 32-bit fields that hold it and the address space.
  uint64_t pitch = uint64_t(request.width) * bpp;
  uint64_t display_height = uint64_t(request.height) * uint64_t(request.scanline_size);
  uint64_t page_bytes = pitch * uint64_t(request.height);
  uint64_t cells = uint64_t(request.text_w) * uint64_t(request.text_h) * sizeof(CharCell);
  constexpr uint64_t limit = PTRDIFF_MAX;
  if (pitch > INT32_MAX || display_height > INT32_MAX || page_bytes > limit / uint64_t(num_pages) ||
      cells > limit / uint64_t(num_pages) || uint64_t(num_pages) > limit / sizeof(void*))
    return false;
  *out = {depth, bpp, static_cast<int32_t>(pitch), mask, static_cast<size_t>(page_bytes),
          static_cast<size_t>(display_height)};
  return true;
}

// Every field is either allocated or still zero from calloc, so a screen that was only half built
// can be freed here as well. The driver is closed before any buffer it reads is released.
void free_screen(GraphicsState* gs) {
  if (gs->driver && gs->driver->close_display) gs->driver->close_display();
  reset_char_pages(nullptr, false);
  if (gs->pages) {
    for (int32_t p = 0; p < gs->num_pages; ++p) std::free(gs->pages[p]);
    std::free(gs->pages);
  }
  std::free(gs->device_palette);
  std::free(gs->colour_table);
  std::free(gs->colour_map);
  std::free(gs->dirty);
  std::free(gs->key_state);
  if (gs->event_ring) {
    std::free(gs->event_ring);
    mutex_destroy(gs->event_lock);
  }
  std::free(gs);
}

void tear_down_screen() {
  if (current_screen) {
    // The driver stops reading the buffers before they go.
    free_screen(current_screen);
    current_screen = nullptr;
    // current_screen is cleared before row_knowledge_release runs.
    row_knowledge_release();
  }
}

template <class T>
bool allocate(T** field, size_t count) {
  *field = static_cast<T*>(screen_calloc(count, sizeof(T)));
  return *field != nullptr;
}

// Stops at the first failure. Whatever was allocated before it stays in gs for free_screen.
bool allocate_buffers(GraphicsState* gs, const ScreenLayout& layout) {
  if (!allocate(&gs->pages, static_cast<size_t>(gs->num_pages))) return false;
  for (int32_t p = 0; p < gs->num_pages; ++p) {
    if (!allocate(&gs->pages[p], layout.page_bytes)) return false;
  }
  gs->visible_buffer = gs->pages[0];
  if (!allocate(&gs->dirty, layout.dirty_bytes) || !allocate(&gs->device_palette, 256) ||
      !allocate(&gs->colour_table, 256) || !allocate(&gs->key_state, 128) || !allocate(&gs->colour_map, 16))
    return false;
  gs->event_ring = static_cast<InputEvent*>(screen_calloc(EVENT_RING_SIZE, INPUT_EVENT_BYTES));
  if (!gs->event_ring) return false;
  // Creating the mutex counts against the allocation limit too, so tests can make this step fail.
  gs->event_lock = may_allocate() ? mutex_create() : nullptr;
  return gs->event_lock != nullptr;
}

void register_exit_handler() {
  // atexit is called once per process, however many screens are opened.
  if (exit_handler_registered) return;
  exit_handler_registered = true;
  std::atexit(screen_exit_handler);
}

// Palette, drawing context, text pages and cleared pages of a screen whose driver is open.
bool finish_screen(GraphicsState* gs, const ScreenRequest& request) {
  palette_statement(-1, 0, -1, -1);
  gs->text_w = request.text_w;
  gs->text_h = request.text_h;
  DrawContext* context = current_draw_context();
  // A nonzero result from reset_char_pages means the text pages could not be set up.
  if (!context || reset_char_pages(context, true) != 0) return false;
  // Each row of each page is filled with the context's background colour.
  for (int32_t p = 0; p < gs->num_pages; ++p)
    for (int32_t y = 0; y < gs->height; ++y)
      context->fill_span(gs->pages[p] + static_cast<ptrdiff_t>(y) * gs->pitch, context->bg_colour, context->view_w);
  return true;
}

// Builds the state for a request. False leaves a half-built state for the caller to free.
bool build_screen(const DisplayDriver* const* drivers, const ScreenRequest& request, const ScreenLayout& layout, int32_t mode_num, int32_t num_pages,
                  int32_t refresh_rate, int32_t flags) {
  auto* gs = static_cast<GraphicsState*>(screen_calloc(1, sizeof(GraphicsState)));
  if (!gs) return false;
  // The state becomes current before anything can fail, so the set_mode call that cleans up after
  // a failed build finds it and frees it.
  current_screen = gs;
  gs->id = next_screen_id++;
  gs->mode_num = mode_num;
  gs->width = request.width;
  gs->height = request.height;
  gs->default_palette = request.palette;
  gs->scanline_size = request.scanline_size;
  gs->font = request.font;
  gs->depth = layout.depth;
  gs->colour_mask = layout.colour_mask;
  gs->bytes_per_pixel = layout.bytes_per_pixel;
  gs->pitch = layout.pitch;
  gs->num_pages = num_pages;
  if (!allocate_buffers(gs, layout)) return false;
  if (flags != SCREEN_NULL) {
    if (flags & SCREEN_ALPHA_PRIMITIVES) gs->flags |= GS_ALPHA_PRIMITIVES;
    if (flags & SCREEN_OPENGL) gs->flags |= GS_OPENGL;
  }
  // The per-depth pixel operations and the fonts are ready before the driver is chosen, because
  // from then on the driver may read the pages.
  set_depth_ops(gs->bytes_per_pixel);
  unpack_fonts();
  ensure_window_title();

  // The ZVGFX environment value is passed to the driver choice. The driver is given the display
  // height, which is height times scanline_size.
  const DisplayDriver* driver =
      choose_display_driver(drivers, platform::get_env("ZVGFX"), window_title(), gs->width,
                            gs->height * gs->scanline_size, gs->depth, refresh_rate, flags);
  if (!driver) return false;
  gs->driver = driver;
  // The driver's window thread may already be converting the pages: everything from
  // here on is written under its lock, held as the program's screen lock so that the
  // operations below neither take it again nor release it.
  if (driver->lock) driver->lock();
  gs->flags |= GS_LOCKED;
  bool built = finish_screen(gs, request);
  gs->flags &= ~(GS_LOCKED | GS_AUTO_LOCKED);
  if (driver->unlock) driver->unlock();
  // The exit handler is registered only after a complete build.
  if (built) register_exit_handler();
  return built;
}

}  // namespace

void limit_screen_allocations(int32_t count) { allocations_left = count; }

// The request is checked before the old screen is torn down, so a rejected request leaves the open
// screen as it was. Closing (mode 0, no request, or zero width) resets the console to 80x25 and
// clears it, unless SCREEN_EXITING is given.
int32_t set_mode(const ScreenServices* services, const ScreenRequest* request, int32_t mode_num, int32_t depth,
                 int32_t num_pages, int32_t refresh_rate, int32_t flags) {
  if (num_pages < 1) num_pages = 1;
  // A shaped window always also gets no frame and no switching.
  if (flags >= 0 && (flags & SCREEN_SHAPED_WINDOW)) flags |= SCREEN_SHAPED_WINDOW | SCREEN_NO_FRAME | SCREEN_NO_SWITCH;
  bool opening = mode_num != 0 && request && request->width != 0;
  if (opening && !services) return set_error(ERR_ILLEGAL_CALL);
  ScreenLayout layout;
  if (opening && !plan_layout(*request, mode_num, depth, num_pages, flags, &layout)) return set_error(ERR_ILLEGAL_CALL);

  // An old screen is always torn down before a new one is built.
  tear_down_screen();
  if (opening) {
    runtime.hooks = services->hooks ? *services->hooks : RuntimeHooks{};
    if (!build_screen(services->drivers, *request, layout, mode_num, num_pages, refresh_rate, flags)) {
      // Frees the half-built screen and gives the console its operations back.
      set_mode(nullptr, nullptr, 0, 0, 0, 0, SCREEN_EXITING);
      return set_error(ERR_ILLEGAL_CALL);
    }
  } else {
    runtime.hooks = RuntimeHooks{};
    if (flags != SCREEN_EXITING) {
      set_width(80, 25);
      clear_screen(0);
    }
    view_store(-1, -1);
  }
  // view_print gets 1 while a graphics screen is open, otherwise 0.
  if (flags != SCREEN_EXITING) view_print(0, 0, current_screen ? 1 : 0);
  return set_error(ERR_NONE);
}

void screen_exit_handler() {
  if (current_screen) set_mode(nullptr, nullptr, 0, 0, 0, 0, SCREEN_EXITING);
}

}  // namespace zv
