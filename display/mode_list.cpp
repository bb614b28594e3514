/*
 * Packs each accepted display mode as width << 16 | height into an array that grows one entry at a
 * time. collect_modes walks a driver's enumerator and keeps the modes its rule accepts.
 */
#include "display/mode_list.h"

#include "platform/memory.h"

namespace zv {

bool mode_list_append(ModeList* list, uint32_t width, uint32_t height) {
  auto* grown =
      static_cast<uint32_t*>(platform::mem_realloc(list->modes, sizeof(uint32_t) * static_cast<size_t>(list->count + 1)));
  if (!grown) return false;
  list->modes = grown;
  // Width is shifted and height is masked to 16 bits; 1920 x 1080 becomes 0x07800000 | 0x438 =
  // 0x07800438.
  list->modes[list->count++] = (width << 16) | (height & 0xFFFF);
  return true;
}

uint32_t* collect_modes(int32_t depth, int32_t* count, ModeEnumerator enumerate, ModeRule accepts) {
  ModeList list{};
  DisplayModeEntry mode{};
  // A null enumerator ends the walk at once, leaving count 0 and a null array.
  for (int32_t i = 0; enumerate && enumerate(i, &mode); ++i) {
    if (accepts(depth, mode.bits_per_pixel) && !mode_list_append(&list, mode.width, mode.height)) break;
  }
  if (count) *count = list.count;
  return list.modes;
}

}  // namespace zv
