/*
 * Finds the band of rows one update sends by scanning in from both ends for set dirty flags.
 */
#include "display/host/window_rules.h"

namespace zv {

bool find_dirty_band(const uint8_t* dirty, int32_t rows, int32_t* first, int32_t* last) {
  if (!dirty || rows <= 0) return false;
  int32_t y = 0;
  while (y < rows && !dirty[y]) ++y;
  if (y == rows) return false;
  // The downward scan needs no bound, because dirty[y] is set, so b stops at y at the latest.
  int32_t b = rows - 1;
  while (!dirty[b]) --b;
  *first = y;
  *last = b;
  return true;
}

}  // namespace zv
