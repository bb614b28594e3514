/*
 * Flood-fills the area around a seed point, up to pixels of a border colour. paint_fill converts
 * the colours, turns the seed into view coordinates and copies an optional 8-row tile.
 * collect_region then records every horizontal run of the area, breadth first, in SpanBuckets
 * without drawing anything. fill_region paints the recorded runs row by row, as solid spans or as
 * tile copies, and marks visible rows dirty. If memory runs out while the runs are being recorded,
 * nothing is filled.
 */
#include "gfx/draw/paint.h"

#include <algorithm>
#include <cstring>

#include "gfx/core/auto_lock.h"
#include "gfx/core/pixel_ops.h"
#include "gfx/draw/draw_common.h"
#include "gfx/draw/paint_internal.h"
#include "gfx/core/screen_access.h"

namespace zv {

namespace {

// Registers every run reachable from the seed; nothing is drawn yet, so the scan never
// has to tell filled pixels from unfilled ones.
void collect_region(DrawContext* context, SpanBuckets* buckets, int32_t seed_x, int32_t seed_y, uint32_t border) {
  Span* head = scan_span(context, buckets, &seed_x, seed_y, border);
  if (!head) return;
  Span* tail = head;
  // Every pixel under the given span that is not the border colour starts a scan. The runs found
  // are queued at the tail, so the loop below visits them too.
  auto scan_neighbour_row = [&](const Span* span, int32_t row) {
    for (int32_t x = span->x1; x <= span->x2 && !buckets->out_of_memory; ++x) {
      if (context->get_pixel(context, x, row) == border) continue;
      if (Span* found = scan_span(context, buckets, &x, row, border)) {
        tail->next_in_queue = found;
        tail = found;
      }
    }
  };
  const int32_t view_bottom = context->view_y + context->view_h - 1;
  // The queue grows while it is walked. The walk ends when no queued span is left, or as soon as
  // the buckets report out of memory. Neighbour rows outside the view are never scanned.
  for (const Span* span = head; span && !buckets->out_of_memory; span = span->next_in_queue) {
    if (span->row - 1 >= context->view_y) scan_neighbour_row(span, span->row - 1);
    if (span->row + 1 <= view_bottom) scan_neighbour_row(span, span->row + 1);
  }
}

// Target column k takes tile column k AND 7.
void tile_span(DrawContext* context, const uint8_t* tile_row, int32_t x1, int32_t x2, int32_t row) {
  const int32_t bytes = context->bytes_per_pixel;
  // Pixels are copied in pieces that end at tile boundaries. For example x1=5, x2=20 copies 3
  // pixels from tile column 5, then 8 from column 0, then 5 from column 0.
  for (int32_t k = x1; k <= x2;) {
    const int32_t column = k & 7;
    const int32_t count = std::min(8 - column, x2 - k + 1);
    depth_ops.copy_pixels(pixel_address(context, k, row), tile_row + column * bytes, count);
    k += count;
  }
}

void fill_region(DrawContext* context, GraphicsState* gs, const SpanBuckets& buckets, uint32_t colour,
                 int32_t pattern_mode, const uint8_t* tile) {
  // One lock is held around the whole region rather than taken once per span.
  auto_lock(gs);
  const bool visible = drawing_on_visible_page(context, gs);
  // Bucket i holds the runs of row first_row + i, chained through next_in_row.
  for (int32_t i = 0; i < buckets.row_count; ++i) {
    const int32_t row = buckets.first_row + i;
    const Span* span = buckets.rows[i];
    if (!span) continue;
    for (; span; span = span->next_in_row) {
      if (pattern_mode == 0)
        context->fill_span(pixel_address(context, span->x1, row), colour, span->x2 - span->x1 + 1);
      else
        tile_span(context, tile + (row & 7) * 8 * context->bytes_per_pixel, span->x1, span->x2, row);
    }
    if (visible) mark_dirty(gs, row, row);
  }
  auto_unlock(gs);
}

}  // namespace

void paint_fill(ImageBuffer* target, float x, float y, uint32_t fill_colour, uint32_t border_colour,
                StringDescriptor* pattern, int32_t pattern_mode, int32_t coordinate_flags) {
  DrawContext* context = current_draw_context();
  GraphicsState* gs = current_screen;
  // The pattern string is released on every path, including this early return.
  if (!gs || !context) {
    if (pattern) str_release_temp(pattern);
    return;
  }
  select_target(context, target);
  const uint32_t fill = (coordinate_flags & PAINT_USE_FOREGROUND) ? context->fg_colour
                                                                  : convert_colour(context->bytes_per_pixel, fill_colour);
  // With PAINT_BORDER_IS_FILL the fill stops at pixels that already have the fill colour.
  const uint32_t border = (coordinate_flags & PAINT_BORDER_IS_FILL)
                              ? fill
                              : convert_colour(context->bytes_per_pixel, border_colour);
  select_pixel_ops(context, fill);
  apply_step(context, coordinate_flags & 7, &x, &y, nullptr, nullptr);
  int32_t seed_x, seed_y;
  translate_point(context, x, y, &seed_x, &seed_y);

  // The tile starts zeroed. Only pattern mode 1 copies the pattern into it: a short pattern leaves
  // the rest zero, and a long one is cut to PAINT_TILE_BYTES.
  uint8_t tile[PAINT_TILE_BYTES] = {};
  if (pattern) {
    if (pattern_mode == 1 && pattern->data)
      std::memcpy(tile, pattern->data, static_cast<size_t>(std::min(str_length(pattern), PAINT_TILE_BYTES)));
    str_release_temp(pattern);
  }
  // A seed outside the view, or one that is already the border colour, draws nothing.
  if (!inside_view(context, seed_x, seed_y) || context->get_pixel(context, seed_x, seed_y) == border) return;

  SpanBuckets buckets;
  if (!buckets_open(context, &buckets)) return;
  collect_region(context, &buckets, seed_x, seed_y, border);
  // A region that could not be collected whole is not filled at all.
  if (!buckets.out_of_memory) fill_region(context, gs, buckets, fill, pattern_mode, tile);
  buckets_close(&buckets);
}

}  // namespace zv
