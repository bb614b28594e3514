/*
 * Holds the DirectX driver's decisions that need no DirectDraw, reaching each display action
 * through callbacks in a context struct. The mode search walks heights upward from the display's
 * own. ddraw_with_recovery wraps a surface operation in ddraw_recover, which calls rebuild when a
 * restore reports a mode change. Every retry loop is bounded or ends once running reports the
 * display closing.
 */
#include "display/directdraw/ddraw_rules.h"

#include "display/host/window_rules.h"

namespace zv {

int32_t ddraw_vga_flag(int32_t width, int32_t height, int32_t depth) {
  return width == 320 && height == 200 && depth == 8 ? 1 : 0;
}

// Relies on DDRAW_MODE_HEIGHTS rising: 480 gives 600, and 1024 gives 0, which ends the search
// loop.
int32_t ddraw_next_height(int32_t height) {
  for (int32_t h : DDRAW_MODE_HEIGHTS)
    if (h > height) return h;
  return 0;
}

int32_t ddraw_search_mode(int32_t width, int32_t display_height, int32_t depth, int32_t refresh_rate,
                          DdrawSetMode set_mode, void* context) {
  if (!set_mode) return -1;
  const int32_t partner = partner_depth(depth);
  for (int32_t h = display_height; h > 0; h = ddraw_next_height(h)) {
    const int32_t vga = ddraw_vga_flag(width, h, depth);
    if (set_mode(context, width, h, depth, refresh_rate, vga) == 0) return h;
    if (partner && set_mode(context, width, h, partner, refresh_rate, vga) == 0) return h;
  }
  return -1;
}

int32_t ddraw_display_type(uint32_t rgb_bits, uint32_t green_mask) {
  // Sixteen bits with the 5-5-5 green mask are reported as 15, matching the TYPE_15 column.
  if (rgb_bits == 16 && green_mask == 0x3E0) return 15;
  return static_cast<int32_t>(rgb_bits);
}

int32_t ddraw_red_low(uint32_t rgb_bits, uint32_t red_mask) {
  return (rgb_bits == 16 && red_mask == 0x1F) || (rgb_bits >= 24 && red_mask == 0xFF) ? 1 : 0;
}

void ddraw_fold_key_state(const uint8_t device_state[256], uint8_t key_state[128]) {
  // Example: bit 7 of device byte 0x9D folds into key_state[0x1D].
  for (int32_t i = 0; i < 128; ++i) key_state[i] = ((device_state[i] | device_state[i + 128]) & 0x80) ? 1 : 0;
}

void ddraw_recover(const DdrawRecovery& r) {
  for (int32_t round = 0; round < DDRAW_RECOVERY_ROUNDS; ++round) {
    if (!r.primary_lost(r.context)) return;
    if (r.restore_back) r.restore_back(r.context);
    if (r.restore_primary(r.context) != DDRAW_WRONG_MODE) continue;
    // Someone changed the display mode: the surfaces cannot come back, the driver must.
    if (!r.rebuild(r.context)) return;
    if (r.running && !r.running(r.context)) return;
  }
}

uint32_t ddraw_with_recovery(const DdrawRecovery& recovery, uint32_t (*attempt)(void* context), void* context) {
  uint32_t result = DDRAW_SURFACE_LOST;
  // result starts as lost, so an attempt runs unless the display is closing; breaking before any
  // attempt returns lost.
  for (int32_t round = 0; round < DDRAW_RECOVERY_ROUNDS && result == DDRAW_SURFACE_LOST; ++round) {
    ddraw_recover(recovery);
    if (recovery.running && !recovery.running(recovery.context)) break;
    result = attempt(context);
  }
  return result;
}

bool ddraw_rebuild(const DdrawRebuild& r) {
  r.close(r.context);
  // Each failed open is closed again, so the next try starts from a closed driver.
  while (r.open(r.context) != 0) {
    r.close(r.context);
    if (!r.running(r.context)) return false;
    r.sleep_ms(DDRAW_REBUILD_PAUSE_MS);
    if (!r.running(r.context)) return false;
  }
  if (r.stop_flashing) r.stop_flashing(r.context);
  return true;
}

}  // namespace zv
