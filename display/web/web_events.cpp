/*
 * Turns one queued page event into at most two window events for the host. A key becomes a key
 * event, followed by a character event when it types one. A button becomes a pointer move to where
 * it was pressed, then the button itself. A wheel turn, a pointer leave, a focus change, leaving
 * the page or a resize each become one event. AltGr, Ctrl and Alt are resolved here into the
 * host's modifiers, the system flag and the code page 1252 character the key types.
 */
#include "display/web/web_events.h"

#include "display/host/control_characters.h"
#include "display/host/window_host.h"
#include "runtime/keys/virtual_keys.h"
#include "platform/code_page.h"
#include "platform/web/dom_keys.h"

namespace zv {

namespace {

// The array holds two entries and a third would be dropped, but no page event handled here makes
// more than two.
void add(PageWindowEvents* out, const WindowEvent& event) {
  if (out->count < 2) out->events[out->count++] = event;
}

void add(PageWindowEvents* out, int32_t kind) {
  WindowEvent event{};
  event.kind = kind;
  add(out, event);
}

// What a key types with the held modifiers, in code page 1252, as Windows gives it.
uint8_t typed_character(const platform::DomKey& key, const char* name, bool ctrl, bool alt, bool shift) {
  // Ctrl with Alt types nothing, and Ctrl alone types the key's control character, whatever the
  // page says the key types.
  if (ctrl && alt) return 0;
  if (ctrl) return control_character(key.virtual_key, shift);
  // A printable key such as Shift+A arrives with the name "A" and types that letter, converted
  // from its Unicode value; when this gives 0, only the named keys below type anything, each
  // returning its virtual key code as the character.
  if (const uint32_t typed = platform::dom_key_character(name)) return unicode_to_cp1252(typed);
  switch (key.virtual_key) {  // named keys that type a control character
    case VKEY_BACK: case VKEY_TAB: case VKEY_RETURN: case VKEY_ESCAPE: return static_cast<uint8_t>(key.virtual_key);
    default: return 0;
  }
}

void key_event(PageWindowEvents* out, const PageEvent& page) {
  platform::DomKey key{};
  // Keys the table does not know produce no event at all.
  if (!platform::dom_key(page.code, page.key, &key)) return;
  // AltGr types the layout's third level: neither Ctrl nor Alt for the program.
  const bool altgr = page.modifiers & PAGE_ALTGRAPH;
  const bool ctrl = (page.modifiers & PAGE_CTRL) && !altgr;
  const bool alt = (page.modifiers & PAGE_ALT) && !altgr;
  const bool shift = page.modifiers & PAGE_SHIFT;
  const bool down = page.kind == PAGE_KEY_DOWN;
  uint32_t modifiers = shift ? KEYMOD_SHIFT : 0;
  // The right-hand flag is set only on the Control key's own event, when that key is the extended
  // one.
  if (ctrl) modifiers |= KEYMOD_CTRL | (key.virtual_key == VKEY_CONTROL && key.extended ? KEYMOD_RIGHT_CTRL : 0);
  if (alt) modifiers |= KEYMOD_ALT | (key.virtual_key == VKEY_ALT && key.extended ? KEYMOD_RIGHT_ALT : 0);
  // System keys are the ones a window menu would take: Alt combinations without Ctrl, F10, and the
  // Alt key itself unless AltGr is held.
  const bool system = (alt && !ctrl) || key.virtual_key == VKEY_F10 || (key.virtual_key == VKEY_ALT && !altgr);
  const uint8_t typed = typed_character(key, page.key, ctrl, alt, shift);  // a dead key ("Dead") types none

  WindowEvent event{};
  // Auto-repeat keeps page.kind a key down, so down is also true for repeats and each repeat types
  // its character again.
  event.kind = !down ? WE_KEY_UP : page.repeat ? WE_KEY_REPEAT : WE_KEY_DOWN;
  event.key = KeyEventData{.virtual_key = key.virtual_key,
                           .scancode = key.scan_code,
                           .extended = key.extended,
                           .system = system,
                           .modifiers = modifiers,
                           .repeat = 1,
                           .character = typed};
  add(out, event);
  // Characters of menu keys go to the window menu, not to the program.
  if (down && !system && typed != 0) {
    WindowEvent character{};
    character.kind = WE_CHARACTER;
    character.character = CharacterEventData{typed, 1};
    add(out, character);
  }
}

// Page buttons other than these five map to 0, and the caller then drops the whole event,
// including its pointer move.
int32_t button_bit(int32_t button) {
  switch (button) {
    case 0: return BUTTON_LEFT;
    case 1: return BUTTON_MIDDLE;
    case 2: return BUTTON_RIGHT;
    case 3: return BUTTON_EXTRA1;
    case 4: return BUTTON_EXTRA2;
    default: return 0;
  }
}

void pointer_moved(PageWindowEvents* out, const PageEvent& page) {
  WindowEvent event{};
  event.kind = WE_POINTER_MOVE;
  event.pointer = PointerEventData{
      .x = page.x, .y = page.y, .screen_x = page.screen_x, .screen_y = page.screen_y, .screen_known = true};
  add(out, event);
}

}  // namespace

PageWindowEvents page_window_events(const PageEvent& page) {
  PageWindowEvents out{};
  switch (page.kind) {
    case PAGE_KEY_DOWN:
    case PAGE_KEY_UP:
      key_event(&out, page);
      break;
    case PAGE_POINTER_MOVE:
    case PAGE_POINTER_ENTER:  // the host's first sight of the pointer is its enter
      pointer_moved(&out, page);
      break;
    case PAGE_BUTTON_DOWN:
    case PAGE_BUTTON_UP:
    case PAGE_DOUBLE_CLICK: {
      const int32_t bit = button_bit(page.button);
      if (!bit) break;
      // The position comes first so that the host sees the pointer where the button went down.
      pointer_moved(&out, page);
      WindowEvent event{};
      event.kind = page.kind == PAGE_BUTTON_DOWN ? WE_BUTTON_DOWN : page.kind == PAGE_BUTTON_UP ? WE_BUTTON_UP
                                                                                                 : WE_BUTTON_DOUBLE;
      event.button = ButtonEventData{bit};
      add(&out, event);
      break;
    }
    case PAGE_WHEEL:
    case PAGE_HWHEEL: {
      // Written as two comparisons so that a NaN, for which both are false, is skipped along with
      // zero.
      if (!(page.delta < 0) && !(page.delta > 0)) break;  // none, or not a number
      WindowEvent event{};
      event.kind = page.kind == PAGE_WHEEL ? WE_WHEEL : WE_HWHEEL;
      // The page scrolls down for a positive delta, which is a wheel turned towards the user.
      const bool positive = page.kind == PAGE_WHEEL ? page.delta < 0 : page.delta > 0;
      event.wheel = WheelEventData{positive ? 1 : -1};
      add(&out, event);
      break;
    }
    case PAGE_POINTER_LEAVE:
      add(&out, WE_POINTER_LEAVE);
      break;
    case PAGE_FOCUS:
    case PAGE_BLUR: {
      WindowEvent event{};
      event.kind = WE_ACTIVATE;
      event.activate = ActivateEventData{page.kind == PAGE_FOCUS, false};
      add(&out, event);
      break;
    }
    case PAGE_LEAVE:
      // Leaving the page is handled as a close of the window.
      add(&out, WE_CLOSE);
      break;
    case PAGE_RESIZE:
      // A new layout of the canvas asks for the picture to be drawn again.
      add(&out, WE_PAINT);
      break;
    default:
      break;
  }
  return out;
}

}  // namespace zv
