// The open screen and the drawing context as the library itself reaches them. A program
// takes them through graphics_state() and get_draw_context(), which hand it the pages'
// memory: from then on the library reads the rows instead of trusting what it knows of
// them (row_knowledge.h). The library's own code uses these, which do not.
#pragma once

#include "gfx/core/draw_context.h"
#include "gfx/core/graphics_state.h"

namespace zv {

// Owned by the mode set; tests of single components may point it at a record of their own.
extern GraphicsState* current_screen;

// get_draw_context() without handing out the pages.
DrawContext* current_draw_context();

}  // namespace zv
