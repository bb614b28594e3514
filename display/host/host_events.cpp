// The host-wide dirty marking.
#include <cstring>

#include "display/host/window_host.h"
#include "gfx/core/screen_access.h"

namespace zv {

void mark_all_rows_dirty() {
  GraphicsState* gs = current_screen;
  if (!gs || !gs->dirty) return;
  // Flags cover display rows: height page rows times scanline_size, taken as one when that is zero
  // or negative.
  int32_t rows = gs->height * (gs->scanline_size > 0 ? gs->scanline_size : 1);
  if (rows > 0) std::memset(gs->dirty, 1, static_cast<size_t>(rows));
}

}  // namespace zv
