/*
 * Holds the xkb context, the compiled keymap and two states built from it. state follows every
 * modifier the compositor reports, and level_state gets the same masks with Ctrl and Alt removed.
 * A keymap arrives as a descriptor, is mapped read-only and compiled, and it replaces the old one
 * only once both states exist, so a bad keymap leaves the previous one in use. wayland_key reads
 * the keysym from level_state and the base keysym from level 0 of the key's current layout.
 */
#include "display/wayland/wayland_keyboard.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

namespace zv {

namespace {

constexpr uint32_t EVDEV_OFFSET = 8;  // XKB keycodes are the kernel's codes + 8
// With the offset of 8, evdev codes above 247 are refused.
constexpr uint32_t MAX_KEYCODE = 255;

void drop_keymap(WaylandKeyboard* keyboard) {
  xkb_state_unref(keyboard->state);
  xkb_state_unref(keyboard->level_state);
  xkb_keymap_unref(keyboard->keymap);
  keyboard->state = nullptr;
  keyboard->level_state = nullptr;
  keyboard->keymap = nullptr;
}

// Returns the modifier's bit in a 32-bit mask. A name the keymap lacks, or an index of 32 or more,
// gives 0. Example: index 2 gives 4.
uint32_t modifier_bit(xkb_keymap* keymap, const char* name) {
  xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
  return index == XKB_MOD_INVALID || index >= 32 ? 0 : 1u << index;
}

}  // namespace

// Returns false only when the context cannot be created.
bool wayland_keyboard_open(WaylandKeyboard* keyboard) {
  *keyboard = WaylandKeyboard{};
  keyboard->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!keyboard->context) return false;
  // A refused keymap is handled here; xkbcommon need not print its reasons.
  xkb_context_set_log_level(keyboard->context, XKB_LOG_LEVEL_CRITICAL);
  return true;
}

void wayland_keyboard_close(WaylandKeyboard* keyboard) {
  // The keymap and states are dropped before the context they were made in.
  drop_keymap(keyboard);
  xkb_context_unref(keyboard->context);
  keyboard->context = nullptr;
}

bool wayland_keyboard_load_keymap(WaylandKeyboard* keyboard, const char* text, size_t size) {
  if (!keyboard->context || !text) return false;
  // The compositor's string usually ends in its NUL; xkbcommon wants the text without it.
  while (size > 0 && text[size - 1] == '\0') --size;
  // A buffer holding only NULs has nothing to compile.
  if (size == 0) return false;
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(keyboard->context, text, size, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return false;
  xkb_state* state = xkb_state_new(keymap);
  xkb_state* level_state = xkb_state_new(keymap);
  // Both states are required; on failure the new objects are freed and the keyboard keeps its old
  // keymap.
  if (!state || !level_state) {
    xkb_state_unref(state);
    xkb_state_unref(level_state);
    xkb_keymap_unref(keymap);
    return false;
  }
  drop_keymap(keyboard);
  keyboard->keymap = keymap;
  keyboard->state = state;
  keyboard->level_state = level_state;
  // wayland_keyboard_modifiers uses this mask to strip Ctrl and Alt from level_state.
  keyboard->ctrl_alt_mask = modifier_bit(keymap, XKB_MOD_NAME_CTRL) | modifier_bit(keymap, XKB_MOD_NAME_ALT);
  return true;
}

bool wayland_keyboard_load_keymap_fd(WaylandKeyboard* keyboard, uint32_t format, int fd, uint32_t size) {
  bool loaded = false;
  struct stat file;
  // Reading past the end of a shorter file would end the program with SIGBUS.
  if (format == XKB_KEYMAP_FORMAT_TEXT_V1 && size > 0 && fstat(fd, &file) == 0 && file.st_size >= size) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      loaded = wayland_keyboard_load_keymap(keyboard, static_cast<const char*>(text), size);
      munmap(text, size);
    }
  }
  // The descriptor is closed on every path, whether or not the keymap loaded.
  if (fd >= 0) close(fd);
  return loaded;
}

void wayland_keyboard_modifiers(WaylandKeyboard* keyboard, uint32_t depressed, uint32_t latched, uint32_t locked,
                                uint32_t group) {
  if (!keyboard->state) return;
  xkb_state_update_mask(keyboard->state, depressed, latched, locked, 0, 0, group);
  const uint32_t keep = ~keyboard->ctrl_alt_mask;
  // With Ctrl and Alt cleared, the keysym read from this state is what the key gives without them,
  // while Shift, the locks and the group still apply.
  xkb_state_update_mask(keyboard->level_state, depressed & keep, latched & keep, locked & keep, 0, 0, group);
}

X11Key wayland_key(const WaylandKeyboard& keyboard, uint32_t evdev_code) {
  // Example: evdev code 30 becomes XKB keycode 38. Without a keymap, or above code 247, the result
  // is an empty X11Key.
  if (!keyboard.keymap || evdev_code > MAX_KEYCODE - EVDEV_OFFSET) return X11Key{};
  const xkb_keycode_t keycode = evdev_code + EVDEV_OFFSET;
  X11Key key{keycode, 0, xkb_state_key_get_one_sym(keyboard.level_state, keycode)};
  const xkb_keysym_t* syms = nullptr;
  // base_keysym is set only when the layout is valid and its level 0 holds exactly one keysym;
  // otherwise it keeps its initial value.
  const xkb_layout_index_t layout = xkb_state_key_get_layout(keyboard.state, keycode);
  if (layout != XKB_LAYOUT_INVALID &&
      xkb_keymap_key_get_syms_by_level(keyboard.keymap, keycode, layout, 0, &syms) == 1) {
    key.base_keysym = syms[0];
  }
  return key;
}

bool wayland_key_repeats(const WaylandKeyboard& keyboard, uint32_t evdev_code) {
  // Without a keymap, or for codes out of range, the key is treated as not repeating.
  if (!keyboard.keymap || evdev_code > MAX_KEYCODE - EVDEV_OFFSET) return false;
  return xkb_keymap_key_repeats(keyboard.keymap, evdev_code + EVDEV_OFFSET) != 0;
}

}  // namespace zv
