// Scrolling whole rows of the shown page where the library knows them: a row that already
// holds what moves into it is left alone, and only the stretches that may differ are
// copied or blanked, so a scroll costs what the rows hold rather than the page's size.
#include <cstring>

#include "gfx/core/auto_lock.h"
#include "gfx/core/pixel_ops.h"
#include "gfx/core/pixel_runs.h"
#include "gfx/core/row_knowledge.h"
#include "gfx/text/text_internal.h"

namespace zv {

namespace {

// Where row b may differ from row a: nowhere outside their ink when both hold one fill.
PixelRange differing(const RowKnowledge& k, int64_t a, int64_t b) {
  if (!k.fill_known[a] || !k.fill_known[b] || k.fill[a] != k.fill[b]) return PixelRange{0, k.width};
  PixelRange r = k.ink[a];
  widen_range(&r, k.ink[b].x0, k.ink[b].x1);
  return r;
}

}  // namespace

bool opaque_background(const DrawContext* context, int32_t bytes_per_pixel, uint64_t* pattern) {
  if (context->fill_span != depth_ops.fill_span || bytes_per_pixel < 1 || bytes_per_pixel > 4 || 8 % bytes_per_pixel != 0)
    return false;
  uint8_t pixel[4] = {};
  context->fill_span(pixel, context->bg_colour, 1);
  *pattern = repeat_pixel(pixel, bytes_per_pixel);
  return true;
}

bool scroll_known_rows(DrawContext* context, GraphicsState* gs, int64_t first, int64_t end, int64_t shift) {
  const int32_t bytes = gs->bytes_per_pixel;
  uint64_t blank = 0;
  if (!work_page_visible(gs, context) || !opaque_background(context, bytes, &blank) || first >= end || shift <= 0)
    return false;
  RowKnowledge* k = row_knowledge(gs);
  if (!k) return false;
  int64_t y = first;
  // From the top down, so that each row is read before it is written.
  for (; y + shift < end; ++y) {
    const int64_t from = y + shift;
    const PixelRange r = differing(*k, from, y);
    if (r.x0 < r.x1) {
      depth_ops.copy_pixels(context->rows[y] + int64_t{r.x0} * bytes, context->rows[from] + int64_t{r.x0} * bytes,
                            r.x1 - r.x0);
      widen_range(&k->drawn[y], r.x0, r.x1);
    }
    k->fill[y] = k->fill[from];
    k->fill_known[y] = k->fill_known[from];
    k->ink[y] = k->fill_known[from] ? k->ink[from] : PixelRange{0, k->width};
  }
  for (; y < end; ++y) {
    const PixelRange r = k->fill_known[y] && k->fill[y] == blank ? k->ink[y] : PixelRange{0, k->width};
    if (r.x0 < r.x1) {
      context->fill_span(context->rows[y] + int64_t{r.x0} * bytes, context->bg_colour, r.x1 - r.x0);
      widen_range(&k->drawn[y], r.x0, r.x1);
    }
    k->fill[y] = blank;
    k->fill_known[y] = 1;
    k->ink[y] = PixelRange{0, 0};
  }
  mark_dirty_flags(gs, static_cast<int32_t>(first), static_cast<int32_t>(end - 1));
  return true;
}

}  // namespace zv
