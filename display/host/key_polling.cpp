/*
 * Fills held-key flags by scan code. key_state_from_keyboard maps a virtual-key snapshot through
 * the scancode table; poll_key_state leaves the filling to the window system.
 */
#include "display/host/key_polling.h"

#include "display/host/window_host.h"
#include "display/host/window_system.h"
#include "input/keys.h"
#include "gfx/core/screen_access.h"

namespace zv {

void key_state_from_keyboard(const uint8_t keyboard[256], uint8_t key_state[128]) {
  // The table ends at the first row whose scancode is 0, and masking with 0x7F keeps the index
  // inside the 128 entries.
  for (const ScancodeRow* row = VK_SCANCODE_TABLE; row->scancode != 0; ++row) {
    bool down = (keyboard[row->vk] & 0x80) || (row->vk2 != 0 && (keyboard[row->vk2] & 0x80));
    key_state[row->scancode & 0x7F] = down ? 1 : 0;
  }
}

void poll_key_state() {
  GraphicsState* gs = current_screen;
  const WindowSystem* ws = window_system();
  if (!window_host.active || !gs || !gs->key_state || !ws) return;
  ws->held_keys(gs->key_state);
}

}  // namespace zv
