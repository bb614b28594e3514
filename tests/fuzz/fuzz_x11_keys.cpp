// X key events with any keycode, keysym and modifier state, a run of them sharing one
// keyboard state as on a server: each becomes the host's key and character events, whose
// scan code, virtual key, modifiers and character then go through the key
// translation. The events stay in their ranges and every code is one a key string holds.
#include <cstdint>
#include <cstdlib>

#include "display/host/x11_keymap.h"
#include "fuzz_input.h"
#include "runtime/keys/key_codes.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

// Keysyms from the ranges that mean something: Latin-1, the function and keypad keys,
// dead keys, Unicode ones, and any value now and then.
uint32_t keysym(fuzz::Input& in) {
  switch (in.next(6)) {
    case 0: return 0x20 + in.next(0xE0);
    case 1: return 0xFF00 + in.next(0x100);
    case 2: return 0xFE00 + in.next(0x100);
    case 3: return 0x1000000 + in.next(0x110000);
    case 4: return in.next(0x10000);
    default: return in.next(0);
  }
}

// The control-key word that the window procedure builds from a key event's modifiers.
uint32_t modifier_word(const zv::KeyEventData& key) {
  uint32_t m = (key.modifiers & zv::KEYMOD_SHIFT) ? 0x10 : 0;
  if (key.modifiers & zv::KEYMOD_CTRL) m ^= 0x08;
  if (key.modifiers & zv::KEYMOD_RIGHT_CTRL) m ^= 0x04;
  if (key.modifiers & zv::KEYMOD_ALT) m ^= 0x02;
  if (key.modifiers & zv::KEYMOD_RIGHT_ALT) m ^= 0x01;
  return key.extended ? m | 0x100 : m;
}

void check_code(int32_t code) { check(code == -1 || (code >= 0 && code <= 0xFFFF)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in{data, size};
  zv::X11KeyboardState state{};
  while (in.size) {
    if (in.next(16) == 0) zv::x11_clear_keyboard(&state);
    const uint32_t code = in.next(4) ? in.next(256) : in.next(0);
    const uint32_t sym = keysym(in);
    const zv::X11Key key{code, in.next(2) ? sym : keysym(in), sym};
    zv::keysym_to_cp1252(key.keysym);
    zv::is_dead_keysym(key.keysym);
    zv::x11_typed_character(state, in.next(256), key.keysym);
    const zv::X11KeyEvents e = zv::x11_key_event(&state, key, in.next(3) != 0);
    if (!e.valid) continue;
    check(e.key.kind == zv::WE_KEY_DOWN || e.key.kind == zv::WE_KEY_REPEAT || e.key.kind == zv::WE_KEY_UP);
    const zv::KeyEventData& k = e.key.key;
    check(k.virtual_key > 0 && k.virtual_key < 256 && k.scancode < 128 && k.repeat >= 1);
    uint32_t character = 0;
    if (e.has_character) {
      check(e.character.kind == zv::WE_CHARACTER && e.character.character.character <= 255);
      character = e.character.character.character;
    }
    check_code(zv::translate_key(character, k.scancode, k.virtual_key, modifier_word(k), 0));
    check_code(zv::translate_key(k.character, k.scancode, k.virtual_key, modifier_word(k), 1));
  }
  return 0;
}
