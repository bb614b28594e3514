// Clearing the screen, the graphics view or the text window to the background colour.
#include <algorithm>

#include "gfx/core/auto_lock.h"
#include "gfx/core/pixel_ops.h"
#include "gfx/core/pixel_runs.h"
#include "gfx/core/row_knowledge.h"
#include "gfx/core/screen.h"
#include "gfx/text/fonts.h"
#include "gfx/text/graphics_text.h"
#include "gfx/text/text_internal.h"
#include "gfx/core/screen_access.h"

namespace zv {

namespace {

int32_t effective_mode(const GraphicsState* gs, const DrawContext* context, int32_t mode) {
  if (mode != NOT_GIVEN) return mode;
  if (context->flags & DC_VIEW) return CLEAR_VIEW;
  if (view_top() == 0 && view_bottom() == gs->text_h - 1) return CLEAR_WHOLE_SCREEN;
  return CLEAR_TEXT_WINDOW;
}

// Row y of an opaque fill of pixels [left, right) with `pattern` needs writing only where
// it does not hold the pattern yet: finds that stretch (within `within`, outside which the
// row is known to hold it) and fills it. Returns the pixels written.
PixelRange fill_where_needed(DrawContext* context, int64_t y, int32_t bytes, uint64_t pattern, PixelRange within) {
  if (within.x0 >= within.x1) return within;
  uint8_t* row = context->rows[y] + int64_t{within.x0} * bytes;
  const int32_t count = within.x1 - within.x0;
  const int32_t from = first_pixel_not(row, count, bytes, pattern);
  if (from == count) return PixelRange{0, 0};
  const int32_t to = last_pixel_not(row, count, bytes, pattern);
  context->fill_span(row + int64_t{from} * bytes, context->bg_colour, to - from + 1);
  return PixelRange{within.x0 + from, within.x0 + to + 1};
}

// Fills pixel rows first..end-1 from column x for w pixels, all clipped to the screen;
// first and end come back as the rows actually filled. The caller marks the rows.
void fill_rows(DrawContext* context, GraphicsState* gs, int64_t x, int64_t w, int64_t* first, int64_t* end) {
  *first = std::max<int64_t>(*first, 0);
  *end = std::min<int64_t>(*end, gs->height);
  const int64_t left = std::clamp<int64_t>(x, 0, gs->width);
  const int64_t right = std::clamp<int64_t>(x + w, 0, gs->width);
  if (left >= right) {
    *end = *first;
    return;
  }
  const int32_t bytes = gs->bytes_per_pixel;
  const int32_t count = static_cast<int32_t>(right - left);
  const bool shown = work_page_visible(gs, context);
  // An opaque fill writes the same bytes to every pixel, so a pixel that holds them already
  // need not be written: a screen cleared every frame then costs a read of what stayed
  // background and writes only where something was drawn. A blending fill depends on what
  // is there and fills everything.
  uint64_t pattern = 0;
  if (!opaque_background(context, bytes, &pattern)) {
    for (int64_t y = *first; y < *end; ++y) context->fill_span(context->rows[y] + left * bytes, context->bg_colour, count);
    if (shown && *first < *end)
      row_knowledge_wrote(gs, static_cast<int32_t>(*first), static_cast<int32_t>(*end - 1), static_cast<int32_t>(left),
                          static_cast<int32_t>(right));
    return;
  }
  // On the shown page the library knows where each row may differ from its last fill, and
  // reads only there; elsewhere (or when the program has the page's memory) it reads it all.
  RowKnowledge* known = shown ? row_knowledge(gs) : nullptr;
  const bool whole_rows = left == 0 && right == gs->width;
  for (int64_t y = *first; y < *end; ++y) {
    PixelRange within{static_cast<int32_t>(left), static_cast<int32_t>(right)};
    if (known && whole_rows && known->fill_known[y] && known->fill[y] == pattern) within = known->ink[y];
    const PixelRange written = fill_where_needed(context, y, bytes, pattern, within);
    if (!known) continue;
    widen_range(&known->drawn[y], written.x0, written.x1);
    if (whole_rows) {
      known->fill[y] = pattern;
      known->fill_known[y] = 1;
      known->ink[y] = PixelRange{0, 0};
    } else {
      widen_range(&known->ink[y], written.x0, written.x1);
    }
  }
}

void set_last_point_to_view_centre(DrawContext* context) {
  context->last_x = static_cast<float>(context->view_x + context->view_w / 2);
  context->last_y = static_cast<float>(context->view_y + context->view_h / 2);
}

}  // namespace

void gfx_clear_screen(int32_t mode) {
  DrawContext* context = current_draw_context();
  GraphicsState* gs = current_screen;
  if (!gs || !context) return;
  select_target(context, nullptr);
  select_pixel_ops(context, context->bg_colour);
  auto_lock(gs);

  int64_t first = 0, end = 0;
  switch (effective_mode(gs, context, mode)) {
    case CLEAR_WHOLE_SCREEN:
      end = gs->height;
      fill_rows(context, gs, 0, gs->width, &first, &end);
      fill_char_cells(0, 0, gs->text_w, gs->text_h, context->work_page, ' ', context->fg_colour,
                      context->bg_colour);
      set_last_point_to_view_centre(context);
      gfx_locate(std::max(std::min(view_top(), gs->text_h - 1), 0) + 1, 1, -1);
      break;
    case CLEAR_TEXT_WINDOW: {
      int32_t top = 0, bottom = 0;
      text_window_rows(gs, &top, &bottom);
      const int32_t h = gs->font ? gs->font->height : 0;
      first = int64_t{top} * h;
      end = (int64_t{bottom} + 1) * h;
      fill_rows(context, gs, 0, gs->width, &first, &end);
      fill_char_cells(0, top, gs->text_w, bottom + 1, context->work_page, ' ', context->fg_colour,
                      context->bg_colour);
      gfx_locate(top + 1, 1, -1);
      break;
    }
    default:
      first = context->view_y;
      end = int64_t{context->view_y} + context->view_h;
      fill_rows(context, gs, context->view_x, context->view_w, &first, &end);
      set_last_point_to_view_centre(context);
      break;
  }
  if (work_page_visible(gs, context) && first < end)
    mark_dirty_flags(gs, static_cast<int32_t>(first), static_cast<int32_t>(end - 1));
  auto_unlock(gs);
}

}  // namespace zv
