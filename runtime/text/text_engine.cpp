/*
 * Turns a byte stream into calls on a TextSink. Printable bytes gather in a PendingRun, and
 * write_run hands that run to put_chars one row piece at a time. Control bytes first flush the run
 * and then move the sink's cursor directly. The sink's x and y are shared state: the engine
 * advances them after each successful put_chars call and expects scroll to leave y on bottom.
 * Scrolling is lazy: write_run calls text_engine_scroll_into_window before each piece, so a cursor
 * that wraps below the bottom only scrolls once there is more to draw.
 */
#include "runtime/text/text_engine.h"

#include "platform/platform.h"

namespace zv {

namespace {

constexpr int32_t TAB_WIDTH = 8;

// The printable bytes collected since the last control byte.
struct PendingRun {
  uint8_t bytes[TEXT_RUN_LIMIT];
  int32_t count = 0;
};

// The count is cleared first, so the run is empty afterwards even when put_chars fails and the
// rest of the bytes are dropped.
void write_run(TextSink* sink, PendingRun* run) {
  const uint8_t* next = run->bytes;
  int32_t remaining = run->count;
  run->count = 0;
  while (remaining > 0) {
    text_engine_scroll_into_window(sink);
    // A cursor right of the window (a sink built with an odd cursor) starts a new row.
    int32_t fit = sink->right - sink->x + 1;
    if (fit > remaining) fit = remaining;
    if (fit > 0) {
      // Any result other than 1 abandons the rest of the run, and the cursor stays where the last
      // successful piece left it.
      if (sink->put_chars(sink, next, fit) != 1) return;
      next += fit;
      remaining -= fit;
      sink->x += fit;
    }
    // Wraps the cursor, for example with left 0, right 79, x 75 and 10 bytes: 5 are drawn, x
    // reaches 80 and resets to 0 on the next row, and the other 5 follow after any scroll.
    if (sink->x > sink->right) {
      sink->x = sink->left;
      ++sink->y;
    }
  }
}

void append(TextSink* sink, PendingRun* run, uint8_t byte) {
  // A full run is flushed before the new byte is added, so put_chars never gets more than
  // TEXT_RUN_LIMIT bytes at once.
  if (run->count == TEXT_RUN_LIMIT) write_run(sink, run);
  run->bytes[run->count++] = byte;
}

int32_t tab_spaces(const TextSink* sink) {
  // Example: with left 2 and x 5 the offset is 3, so 5 spaces bring x to 10. The negative fix
  // keeps a cursor left of `left` on the same 8-column grid.
  int32_t offset = (sink->x - sink->left) % TAB_WIDTH;
  if (offset < 0) offset += TAB_WIDTH;
  return TAB_WIDTH - offset;
}

}  // namespace

void text_engine_scroll_into_window(TextSink* sink) {
  if (sink->bottom == -1 || sink->y <= sink->bottom) return;
  // Scrolls by the whole overshoot in one call, so a cursor two rows below bottom scrolls two
  // lines.
  sink->scroll(sink, sink->left, sink->top, sink->right, sink->bottom, sink->y - sink->bottom);
  sink->y = sink->bottom;
}

void text_engine_write(TextSink* sink, const uint8_t* bytes, int32_t length, uint32_t options) {
  if (!sink || !bytes || length <= 0 || sink->right < sink->left) return;
  PendingRun run;
  bool last_was_movement = false;
  for (int32_t i = 0; i < length; ++i) {
    const uint8_t byte = bytes[i];
    const bool control = byte == 7 || byte == 8 || byte == 9 || byte == 10 || byte == 13;
    if (!control) {
      append(sink, &run, byte);
      last_was_movement = false;
      continue;
    }
    write_run(sink, &run);
    switch (byte) {
      case 7:
        platform::beep(1000, 250);
        break;
      case 8:
        if (sink->x > sink->left) --sink->x;
        last_was_movement = true;
        break;
      case 9:
        // The tab's spaces join the run as ordinary printable bytes, so they wrap and scroll
        // exactly like text.
        for (int32_t n = tab_spaces(sink); n > 0; --n) append(sink, &run, ' ');
        last_was_movement = false;
        break;
      case 10:
        ++sink->y;
        if (options & TEXT_LINE_FEED_RETURNS) sink->x = sink->left;
        last_was_movement = true;
        break;
      case 13:
        sink->x = sink->left;
        last_was_movement = true;
        break;
    }
  }
  if (run.count > 0) {
    write_run(sink, &run);
  } else if (last_was_movement) {
    text_engine_scroll_into_window(sink);
  }
}

}  // namespace zv
