// Console input in a page: the keys typed into the console area (the element with the id
// "console"), queued by the page and read here as console key events; leaving the page is
// the close signal. The page keeps no mouse for the console.
#include <emscripten.h>

#include "runtime/console/console_input.h"
#include "runtime/keys/key_codes.h"
#include "platform/web/dom_keys.h"
#include "platform/code_page.h"

namespace zv {

namespace {

// The page's queue of key events: down, physical key name, typed text, Shift, Ctrl, Alt.
EM_JS(int32_t, listen_to_console, (), {
  var area = typeof document !== "undefined" ? document.getElementById("console") : null;
  if (!area) return 0;
  if (!Module.consoleKeys) {
    Module.consoleKeys = [];
    var queue = function(down) {
      return function(event) {
        if (event.isComposing) return;
        Module.consoleKeys.push([down, event.code || "", event.key || "", event.shiftKey, event.ctrlKey, event.altKey]);
        if (Module.consoleKeys.length > 512) Module.consoleKeys.shift();
        if (!(event.ctrlKey && (event.key === "c" || event.key === "v"))) event.preventDefault();
      };
    };
    area.addEventListener("keydown", queue(1));
    area.addEventListener("keyup", queue(0));
    window.addEventListener("pagehide", function() { Module.consoleClose = true; });
    area.focus();
  }
  return 1;
});

// The oldest queued event into the buffers; 0 when none is waiting.
EM_JS(int32_t, next_console_key, (char* code, char* key, int32_t size, uint32_t* modifiers), {
  if (!Module.consoleKeys || !Module.consoleKeys.length) return 0;
  var event = Module.consoleKeys.shift();
  stringToUTF8(event[1], code, size);
  stringToUTF8(event[2], key, size);
  HEAPU32[modifiers >> 2] = (event[3] ? 1 : 0) | (event[4] ? 2 : 0) | (event[5] ? 4 : 0);
  return event[0] ? 1 : 2;
});

EM_JS(int32_t, take_console_close, (), {
  var asked = Module.consoleClose ? 1 : 0;
  Module.consoleClose = false;
  return asked;
});

bool listening = false;

bool start() {
  listening = listen_to_console() != 0;
  return listening;
}

ConsoleInputRecord key_event(bool down, const platform::DomKey& key, uint32_t character, uint32_t modifiers) {
  uint32_t state = 0;
  if (modifiers & 1) state |= MOD_SHIFT;
  if (modifiers & 2) state |= MOD_LEFT_CTRL;
  if (modifiers & 4) state |= MOD_LEFT_ALT;
  if (key.extended) state |= MOD_ENHANCED;
  int32_t byte = character ? unicode_to_cp437(character) : 0;
  if (byte < 0) byte = 0;
  // Keys that type a control character in a console.
  if (!byte && !(modifiers & 4)) {
    if (key.virtual_key == 0x08 || key.virtual_key == 0x09 || key.virtual_key == 0x0D || key.virtual_key == 0x1B)
      byte = key.virtual_key;
  }
  if ((modifiers & 2) && !(modifiers & 4) && key.virtual_key >= 'A' && key.virtual_key <= 'Z')
    byte = key.virtual_key - 'A' + 1;
  ConsoleInputRecord record{};
  record.event_type = CONSOLE_KEY_EVENT;
  record.key = {down ? 1 : 0, 1, key.virtual_key, key.scan_code, static_cast<uint16_t>(byte), state};
  return record;
}

int32_t read_events(ConsoleInputRecord* records, int32_t capacity) {
  if (!listening) return 0;
  if (take_console_close()) console_control_signal(CONSOLE_CLOSE_SIGNAL);
  int32_t stored = 0;
  char code[32], key[32];
  uint32_t modifiers = 0;
  while (stored < capacity) {
    const int32_t kind = next_console_key(code, key, sizeof code, &modifiers);
    if (!kind) break;
    platform::DomKey dom{};
    if (!platform::dom_key(code, key, &dom)) continue;
    records[stored++] = key_event(kind == 1, dom, platform::dom_key_character(key), modifiers);
  }
  return stored;
}

void install_control_handler() {}
bool window_is_foreground() { return false; }  // the page does not say which keys are held
bool virtual_key_down(uint32_t) { return false; }
void enable_mouse() {}
int32_t read_plain_line(char*, int32_t) { return -1; }

constexpr ConsoleInputBinding page_binding = {
    .start = start,
    .read_events = read_events,
    .install_control_handler = install_control_handler,
    .window_is_foreground = window_is_foreground,
    .virtual_key_down = virtual_key_down,
    .enable_mouse = enable_mouse,
    .read_plain_line = read_plain_line,
};

}  // namespace

const ConsoleInputBinding& console_input_binding() { return page_binding; }

}  // namespace zv
