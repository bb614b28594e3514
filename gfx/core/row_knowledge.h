// What the library knows of the rows of the shown page while every write to it goes
// through the library's own operations, so that a clear and an update cost what was
// drawn rather than the page's size. Per row of the shown page:
//  - `ink`: the pixels that may differ from the row's `fill` (one pixel value repeated to
//    8 bytes); every pixel outside holds it. Without a fill the clear reads the row.
//  - `drawn`: the pixels written since the display last took the row; a display that
//    keeps a copy of what it showed compares only these.
// Once the page's memory has been handed to the program (`screen_pointer`), which may
// then write it behind the library's back, nothing is trusted for the rest of the
// screen's life; a new shown page starts with nothing known.
#pragma once

#include <cstdint>

#include "gfx/core/graphics_state.h"

namespace zv {

// Pixels x0 .. x1 - 1 of a row; none when x0 >= x1.
struct PixelRange {
  int32_t x0, x1;
};

struct RowKnowledge {
  uint32_t screen_id;  // the screen the arrays were made for (0: none)
  int32_t width, height;
  PixelRange* ink;
  PixelRange* drawn;
  uint64_t* fill;
  uint8_t* fill_known;
};

// The program has the pages' memory: from now on the screen's rows are read, not trusted.
// Any thread may call it.
void row_knowledge_hand_out(const GraphicsState* gs);
// The shown page changed (or its content is unknown as a whole): nothing is known of any
// row, and every row counts as drawn.
void row_knowledge_forget(const GraphicsState* gs);
// Pixels x0 .. x1 - 1 of rows first .. last of the shown page were written (clipped to
// the screen). Call inside the screen lock.
void row_knowledge_wrote(const GraphicsState* gs, int32_t first, int32_t last, int32_t x0, int32_t x1);
// The knowledge of the current screen, made on first use; none when it is not trusted or
// there is no memory for it. Only the program's thread makes it, inside the screen lock.
RowKnowledge* row_knowledge(const GraphicsState* gs);
// For the display's thread, inside the screen lock: the rows' `drawn` ranges, or none
// when they are not known (then every flagged row must be read whole). The reader
// empties a row's range once it has taken that row.
PixelRange* row_knowledge_drawn(const GraphicsState* gs);
// Frees the arrays (the screen is gone).
void row_knowledge_release();

inline void widen_range(PixelRange* r, int32_t x0, int32_t x1) {
  if (x0 >= x1) return;
  if (r->x0 >= r->x1) {
    *r = PixelRange{x0, x1};
    return;
  }
  if (x0 < r->x0) r->x0 = x0;
  if (x1 > r->x1) r->x1 = x1;
}

}  // namespace zv
