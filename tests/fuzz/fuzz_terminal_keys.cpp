// Bytes from a terminal, the untrusted kind: escape sequences, UTF-8 and mouse reports
// in any state of completion, decoded as a stream and then handed to the console's
// key rules. Every call must use up at least one byte once the input is final, never
// more than it was given, and make only key or mouse events.
#include <cstdint>
#include <cstdlib>

#include "runtime/console/console_input.h"
#include "runtime/console/posix/terminal_key_decoder.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::console_input_reset();
  zv::TerminalKeyDecoder decoder{};
  const auto length = static_cast<int32_t>(size < 65536 ? size : 65536);
  int32_t at = 0;
  while (at < length) {
    zv::ConsoleInputRecord record{};
    bool produced = false;
    // As a stream that may go on; a sequence cut short waits for more, then ends.
    int32_t used = zv::decode_terminal_event(&decoder, data + at, length - at, false, &record, &produced);
    if (used == 0) used = zv::decode_terminal_event(&decoder, data + at, length - at, true, &record, &produced);
    check(used > 0 && used <= length - at);
    if (produced) {
      check(record.event_type == zv::CONSOLE_KEY_EVENT || record.event_type == zv::CONSOLE_MOUSE_EVENT);
      if (record.event_type == zv::CONSOLE_KEY_EVENT) check(record.key.virtual_key < 256);
      zv::console_handle_event(record);
    }
    at += used;
  }
  return 0;
}
