// Keys as a Wayland compositor sends them (evdev codes, its keymap, its modifier masks)
// in the form the shared key rules take: the XKB keycode with the key's unshifted symbol
// and its symbol with Shift, Lock, NumLock and AltGr applied but not Ctrl and Alt, as
// on X. xkbcommon alone, no connection: the translation is tested without a compositor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/host/x11_keymap.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace zv {

struct WaylandKeyboard {
  xkb_context* context;
  xkb_keymap* keymap;
  xkb_state* state;         // every modifier the compositor reports
  xkb_state* level_state;   // the same without Ctrl and Alt
  uint32_t ctrl_alt_mask;   // the keymap's Control and Mod1 bits
};

bool wayland_keyboard_open(WaylandKeyboard* keyboard);
void wayland_keyboard_close(WaylandKeyboard* keyboard);

// A keymap in the text form (size bytes, a final NUL allowed). A keymap that does not
// compile is refused and the previous one stays; false then.
bool wayland_keyboard_load_keymap(WaylandKeyboard* keyboard, const char* text, size_t size);
// The keymap event: maps fd (format 1, text), loads it and closes fd in every case.
bool wayland_keyboard_load_keymap_fd(WaylandKeyboard* keyboard, uint32_t format, int fd, uint32_t size);

// The modifiers event, passed on as it came.
void wayland_keyboard_modifiers(WaylandKeyboard* keyboard, uint32_t depressed, uint32_t latched, uint32_t locked,
                                uint32_t group);

// The key of an evdev code under the current modifiers; keycode 0 without a keymap or
// for codes beyond the XKB range.
X11Key wayland_key(const WaylandKeyboard& keyboard, uint32_t evdev_code);
// Whether the keymap lets that key repeat (modifiers and locks do not).
bool wayland_key_repeats(const WaylandKeyboard& keyboard, uint32_t evdev_code);

}  // namespace zv
