/*
 * Holds the one open screen; graphics_state() tells the row knowledge before handing it out, since
 * callers may then write its pages directly.
 */
#include "gfx/core/graphics_state.h"

#include "gfx/core/row_knowledge.h"
#include "gfx/core/screen_access.h"

namespace zv {

GraphicsState* current_screen = nullptr;

GraphicsState* graphics_state() {
  row_knowledge_hand_out(current_screen);
  return current_screen;
}

bool screen_is_open() { return current_screen != nullptr; }

}  // namespace zv
