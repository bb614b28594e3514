// The drawing context: bringing it up to date with the screen, choosing the target,
// and turning user coordinates into target pixels.
#include "gfx/core/draw_context.h"

#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gfx/core/row_knowledge.h"
#include "gfx/core/screen_access.h"
#include "gfx/core/graphics_state.h"
#include "gfx/core/pixel_ops.h"
#include "gfx/image/image.h"
#include "platform/memory.h"
#include "runtime/runtime.h"

namespace zv {

namespace {

// Saturates the 64-bit sums that translate_point forms when it adds the view offset, so INT32_MAX
// + 10 gives INT32_MAX instead of wrapping.
int32_t clamp_to_int32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Half away from zero; NaN gives 0, anything beyond int32 the nearest end.
int32_t round_saturate(long double v) {
  if (std::isnan(v)) return 0;
  v = v > 0 ? v + 0.5L : v - 0.5L;
  // The limits are tested after the half is added, so truncation finishes the rounding: 2.5
  // becomes 3.0 and then 3, while 2147483647.5 becomes 2147483648 and saturates.
  if (v >= 2147483648.0L) return INT32_MAX;
  if (v <= -2147483649.0L) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Only grows the table, never shrinks it; on failure realloc keeps the old block, so rows and
// rows_capacity stay valid together.
bool grow_rows(DrawContext* context, int32_t count) {
  if (count <= context->rows_capacity) return true;
  void* grown = platform::mem_realloc(context->rows, static_cast<size_t>(count) * sizeof(uint8_t*));
  if (!grown) return false;
  context->rows = static_cast<uint8_t**>(grown);
  context->rows_capacity = count;
  return true;
}

// The caller must already have at least count slots in the table; grow_rows or the screen-sized
// table from reset_context provides them.
void point_rows(DrawContext* context, uint8_t* first, int32_t count, int32_t pitch) {
  for (int32_t i = 0; i < count; ++i) context->rows[i] = first + static_cast<ptrdiff_t>(i) * pitch;
}

// The screen's view is saved only when leaving the screen, so moving from one image to another
// keeps the screen view that select_screen later restores.
void select_image(DrawContext* context, ImageBuffer* image) {
  GraphicsState* gs = current_screen;
  if (!(context->flags & DC_TARGET_IMAGE)) {
    context->saved_view_x = context->view_x;
    context->saved_view_y = context->view_y;
    context->saved_view_w = context->view_w;
    context->saved_view_h = context->view_h;
  }
  context->view_x = 0;
  context->view_y = 0;
  context->flags |= DC_TARGET_IMAGE;
  ImageGeometry g;
  int32_t screen_bpp = gs ? gs->bytes_per_pixel : 1;
  if (!image_geometry(image, screen_bpp, &g) || !grow_rows(context, g.height)) {
    // An unusable header leaves an empty view: every primitive clips everything away.
    context->view_w = 0;
    context->view_h = 0;
    return;
  }
  context->view_w = g.width;
  context->view_h = g.height;
  context->bytes_per_pixel = g.bytes_per_pixel;
  context->pitch = g.pitch;
  // Switches the global depth operations to the image's depth, so a following select_pixel_ops
  // picks that depth's routines.
  set_depth_ops(g.bytes_per_pixel);
  point_rows(context, g.pixels, g.height, g.pitch);
}

// Does nothing unless the rows are stale or an image is the target; it relies on the table holding
// gs->height rows, which reset_context guarantees because grow_rows never shrinks.
void select_screen(DrawContext* context) {
  GraphicsState* gs = current_screen;
  if (!gs || !(context->flags & (DC_ROWS_STALE | DC_TARGET_IMAGE))) return;
  context->view_x = context->saved_view_x;
  context->view_y = context->saved_view_y;
  context->view_w = context->saved_view_w;
  context->view_h = context->saved_view_h;
  context->bytes_per_pixel = gs->bytes_per_pixel;
  context->pitch = gs->pitch;
  point_rows(context, gs->pages[context->work_page], gs->height, gs->pitch);
  set_depth_ops(gs->bytes_per_pixel);
  context->flags &= ~(DC_ROWS_STALE | DC_TARGET_IMAGE);
}

// Starts the context afresh for the open screen. False when the row table cannot be
// had; the context is then left as it was, so the next request tries again.
bool reset_context(DrawContext* context, const GraphicsState* gs) {
  // Screens are at least one row high; the row table always has the screen's rows.
  auto* rows = static_cast<uint8_t**>(platform::mem_calloc(static_cast<size_t>(gs->height), sizeof(uint8_t*)));
  if (!rows) return false;
  std::free(context->rows);
  // The old table is freed before the wipe, and the new one is stored afterwards so the wipe
  // cannot lose it.
  std::memset(context, 0, sizeof *context);
  context->screen_id = gs->id;
  context->saved_view_w = gs->width;
  context->saved_view_h = gs->height;
  context->rows = rows;
  context->rows_capacity = gs->height;
  // Depths 5 through 8 take index 15 as the foreground; other depths take the full colour mask,
  // and the background keeps only the mask's top byte.
  context->fg_colour = gs->depth >= 5 && gs->depth <= 8 ? 15 : gs->colour_mask;
  context->bg_colour = gs->colour_mask & 0xFF000000u;
  // The stale flag makes the select_target below run select_screen, which fills the rows from the
  // work page and restores the view 0,0,width,height saved above.
  context->flags = DC_ROWS_STALE;
  select_target(context, nullptr);
  select_pixel_ops(context, 0xFF000000u);
  return true;
}

}  // namespace

// The context lives in a context slot; it is rebuilt only when the open screen's id differs from
// the one it was built for.
DrawContext* current_draw_context() {
  auto* context = static_cast<DrawContext*>(context_get(CONTEXT_SLOT_DRAW, sizeof(DrawContext)));
  GraphicsState* gs = current_screen;
  if (!context || !gs || context->screen_id == gs->id) return context;
  return reset_context(context, gs) ? context : nullptr;
}

void select_target(DrawContext* context, ImageBuffer* image) {
  if (!context) return;
  if (image) {
    // A fresh image, or a return to an image from the screen, reloads the geometry; the target is
    // recorded even when select_image left an empty view.
    if (image != context->target || !(context->flags & DC_TARGET_IMAGE)) select_image(context, image);
  } else {
    select_screen(context);
  }
  context->target = image;
}

void select_pixel_ops(DrawContext* context, uint32_t colour) {
  if (!context) return;
  const GraphicsState* gs = current_screen;
  // Blending needs alpha primitives on the screen, a 4-byte target and a colour that is not fully
  // opaque: 0x80FFFFFF blends, 0xFF000000 does not.
  bool blend = gs && (gs->flags & GS_ALPHA_PRIMITIVES) && context->bytes_per_pixel == 4 && colour < 0xFF000000u;
  context->put_pixel = blend ? depth_ops.blend_put_pixel : depth_ops.put_pixel;
  context->fill_span = blend ? depth_ops.blend_fill_span : depth_ops.fill_span;
  context->get_pixel = depth_ops.get_pixel;
}

void translate_point(DrawContext* context, float x, float y, int32_t* tx, int32_t* ty) {
  long double fx = x, fy = y;
  if (context->flags & DC_WINDOW) {
    // Example: with window_x 0, window_w 101 and view_w 100, x = 50 maps to 100 * 50 / 100 = 50.
    fx = context->view_w * (fx - context->window_x) / (context->window_w - 1.0L);
    fy = context->view_h * (fy - context->window_y) / (context->window_h - 1.0L);
  }
  int64_t px = round_saturate(fx), py = round_saturate(fy);
  // A window without DC_WINDOW_SCREEN counts y upwards: with view_h 200, y 0 becomes row 199;
  // int64 keeps the sum from overflowing before the clamp.
  if ((context->flags & DC_WINDOW) && !(context->flags & DC_WINDOW_SCREEN)) py = int64_t{context->view_h} - 1 - py;
  if (!(context->flags & DC_ABSOLUTE)) {
    px += context->view_x;
    py += context->view_y;
  }
  *tx = clamp_to_int32(px);
  *ty = clamp_to_int32(py);
}

void apply_step(DrawContext* context, int32_t code, float* x1, float* y1, float* x2, float* y2) {
  bool second = x2 && y2;
  // 1 makes the second point relative to the first, 2 and 5 make the first relative to the last
  // point, and 3 does both; example: last (10,10), code 3, points (5,5) and (3,4) become (15,15)
  // and (18,19), and (18,19) becomes the last point.
  switch (code & 7) {
    case 1:
      if (second) {
        *x2 += *x1;
        *y2 += *y1;
      }
      break;
    case 2:
    case 5:
      *x1 += context->last_x;
      *y1 += context->last_y;
      break;
    case 3:
      *x1 += context->last_x;
      *y1 += context->last_y;
      if (second) {
        *x2 += *x1;
        *y2 += *y1;
      }
      break;
    default: break;
  }
  context->last_x = second ? *x2 : *x1;
  context->last_y = second ? *y2 : *y1;
}

void order_corners(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  // Each axis is ordered on its own, so afterwards x1 <= x2 and y1 <= y2.
  if (*x2 < *x1) std::swap(*x1, *x2);
  if (*y2 < *y1) std::swap(*y1, *y2);
}

DrawContext* get_draw_context() {
  // The row table points into the pages, so handing out the context hands out the rows too.
  row_knowledge_hand_out(current_screen);
  return current_draw_context();
}

uint8_t* screen_pointer() {
  DrawContext* context = current_draw_context();
  if (!context || !current_screen) return nullptr;
  // Selecting the screen makes rows[0] the start of the work page rather than of an image.
  select_target(context, nullptr);
  // What the program writes there the library cannot see: from now on it reads the rows.
  row_knowledge_hand_out(current_screen);
  return context->rows[0];
}

}  // namespace zv
