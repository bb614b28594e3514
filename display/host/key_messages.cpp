// Key and character events: key codes for the key ring and key events for the event ring.
#include "platform/code_page.h"
#include "display/host/window_host.h"
#include "display/host/window_procedure.h"
#include "input/keys.h"
#include "runtime/keys/virtual_keys.h"

namespace zv {

namespace {

// The console's control-key state layout, which translate_key reads.
uint32_t modifier_word(const KeyEventData& key) {
  uint32_t word = (key.modifiers & KEYMOD_SHIFT) ? MOD_SHIFT : 0;
  if (key.modifiers & KEYMOD_CTRL) word ^= MOD_LEFT_CTRL;
  if (key.modifiers & KEYMOD_RIGHT_CTRL) word ^= MOD_RIGHT_CTRL;
  if (key.modifiers & KEYMOD_ALT) word ^= MOD_LEFT_ALT;
  if (key.modifiers & KEYMOD_RIGHT_ALT) word ^= MOD_RIGHT_ALT;
  if (key.extended) word |= MOD_ENHANCED;
  return word;
}

void post_repeated(int32_t code, int32_t count) {
  for (int32_t i = 0; i < count; ++i) post_key(code);
}

}  // namespace

// Plain keys and menu keys (keys pressed while Alt is held, and F10). A menu key down
// counts as a press, so Alt combinations reach the key ring; a menu key up is left to
// the window system.
bool handle_key_event(const WindowEvent& event) {
  const KeyEventData& key = event.key;
  const bool pressed = event.kind == WE_KEY_DOWN || event.kind == WE_KEY_REPEAT;
  if (key.system && !pressed) return true;
  // The byte goes on sign-extended, as translate_key takes it.
  const uint32_t character = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(key.character)));
  const int32_t code = translate_key(character, key.scancode, key.virtual_key, modifier_word(key), 0);

  // F10 and Alt would open the window menu and Alt+F4 would close the window.
  const bool swallowed = key.virtual_key == VKEY_F10 || key.virtual_key == VKEY_ALT || code == KEY_CLOSE;
  InputEvent posted{EV_KEY_UP, {vk_to_scancode(key.virtual_key), code >= 0 && code <= 255 ? code : 0, 0, 0}};
  if (pressed) {
    posted.kind = event.kind == WE_KEY_REPEAT ? EV_KEY_REPEAT : EV_KEY_DOWN;
    // Codes up to 255 come through the character event instead.
    if (code > 255 && (!key.system || !swallowed)) post_repeated(code, key.repeat);
  }
  if (swallowed) return false;
  post_event(posted);
  return true;
}

bool handle_character_event(const WindowEvent& event) {
  if (event.character.character > 255) return true;
  const uint8_t converted = ansi_to_cp437(static_cast<uint8_t>(event.character.character));
  // Code 0 means "no key" in the ring, so a NUL character is not posted.
  if (converted != 0) post_repeated(converted, event.character.repeat);
  return true;
}

}  // namespace zv
