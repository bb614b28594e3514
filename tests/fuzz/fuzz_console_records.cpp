// Console input records as the system's console reports them, any field any value:
// key presses and releases with every control state (Alt with the keypad digits
// composes a character code), mouse events, and the ring read back whole and byte-wise
// in between. The codes read back are those a key string can carry.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "runtime/console/console_input.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

bool start() { return true; }
int32_t no_events(zv::ConsoleInputRecord*, int32_t) { return 0; }
void nothing() {}
bool no() { return false; }
bool key_up(uint32_t) { return false; }
int32_t no_line(char*, int32_t) { return -1; }

const zv::ConsoleInputBinding quiet_console{start, no_events, nothing, no, key_up, nothing, no_line};

zv::ConsoleInputRecord record_from(fuzz::Input& in) {
  zv::ConsoleInputRecord r{};
  if (in.next(8) == 0) {
    uint8_t raw[sizeof r];
    for (uint8_t& b : raw) b = in.byte();
    std::memcpy(&r, raw, sizeof r);  // anything at all
    return r;
  }
  r.event_type = in.next(6) ? zv::CONSOLE_KEY_EVENT : zv::CONSOLE_MOUSE_EVENT;
  if (r.event_type == zv::CONSOLE_KEY_EVENT) {
    r.key.key_down = static_cast<int32_t>(in.next(3));
    r.key.repeat_count = static_cast<uint16_t>(in.next(4));
    // Keypad digits and Alt most of the time: the composition is what is at stake.
    r.key.virtual_key = static_cast<uint16_t>(in.next(2) ? 96 + in.next(12) : in.next(0x10000));
    r.key.scan_code = static_cast<uint16_t>(in.next(3) ? in.next(90) : in.next(0x10000));
    r.key.character = static_cast<uint16_t>(in.next(0x10000));
    r.key.control_state = in.next(2) ? 0x02 | (in.next(2) ? 0x100 : 0) : in.next(0);
  } else {
    r.mouse.x = static_cast<int16_t>(in.any());
    r.mouse.y = static_cast<int16_t>(in.any());
    r.mouse.button_state = in.next(0);
    r.mouse.control_state = in.next(0);
    r.mouse.event_flags = in.next(8);
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::console_use_input_binding(&quiet_console);
  zv::console_input_reset();
  fuzz::Input in{data, size};
  while (in.size) {
    if (in.next(4)) {
      zv::console_handle_event(record_from(in));
      continue;
    }
    const int32_t whole = static_cast<int32_t>(in.next(2));
    const int32_t code = zv::console_get_key(whole, static_cast<int32_t>(in.next(4) != 0));
    check(code == -1 || (code >= 0 && code <= (whole ? 0xFFFF : 255)));
  }
  while (zv::console_get_key(1, 1) != -1) {
  }
  zv::console_use_input_binding(nullptr);
  return 0;
}
