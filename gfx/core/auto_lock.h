// The automatic screen lock every framebuffer or key-state operation wraps itself in:
// lock through the driver unless the screen is already locked, release only what it took.
#pragma once

#include "gfx/core/display_driver.h"
#include "gfx/core/graphics_state.h"
#include "gfx/core/row_knowledge.h"

namespace zv {

inline void auto_lock(GraphicsState* gs) {
  if (gs->flags & (GS_LOCKED | GS_AUTO_LOCKED)) return;
  if (gs->driver && gs->driver->lock) gs->driver->lock();
  gs->flags |= GS_LOCKED | GS_AUTO_LOCKED;
}

inline void auto_unlock(GraphicsState* gs) {
  if (!(gs->flags & GS_AUTO_LOCKED)) return;
  // The flags change while the lock is still held: the window thread reads them.
  gs->flags &= ~(GS_LOCKED | GS_AUTO_LOCKED);
  if (gs->driver && gs->driver->unlock) gs->driver->unlock();
}

// Marks framebuffer rows first..last (inclusive, clipped to the screen) of the shown page
// as changed, only the flags: the caller has told the row knowledge what it wrote.
inline void mark_dirty_flags(GraphicsState* gs, int32_t first, int32_t last) {
  if (first < 0) first = 0;
  if (last >= gs->height) last = gs->height - 1;
  for (int32_t y = first; y <= last; ++y) gs->dirty[y] = 1;
}

// Marks rows first..last of the shown page as changed in pixels x0 .. x1 - 1.
inline void mark_dirty(GraphicsState* gs, int32_t first, int32_t last, int32_t x0, int32_t x1) {
  mark_dirty_flags(gs, first, last);
  row_knowledge_wrote(gs, first, last, x0, x1);
}

// Marks rows first..last of the shown page as changed anywhere in them.
inline void mark_dirty(GraphicsState* gs, int32_t first, int32_t last) { mark_dirty(gs, first, last, 0, gs->width); }

}  // namespace zv
