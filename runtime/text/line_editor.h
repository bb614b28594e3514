// The line editor and line input shared by the graphics screen and the console. They see
// a screen only through the console-style operations, so they work wherever those are backed.
#pragma once

#include <cstdint>

#include "runtime/strings.h"
#include "runtime/text/console_flags.h"

namespace zv {

// Edits the NUL-terminated text already in buffer (capacity bytes, terminator included)
// with keys from the hooks and returns the final length, or -1 when the window was
// closed during input (the text is then kept).
int32_t edit_line(char* buffer, int32_t capacity);

// Line input on one screen: how it prints, and how it gets the line (-1 when none could be had).
struct LineInputSide {
  void (*print)(const uint8_t* bytes, int32_t length, int32_t flags);
  void (*print_wide)(const uint16_t* units, int32_t length, int32_t flags);
  int32_t (*read)(char* line, int32_t capacity);
};
// Prompt (a string argument, released), question mark, line, optional line end.
// destination is a StringDescriptor* for size -1, else a byte buffer of that size (at
// least 1). Error 4 when no line was obtained, 1 for an unusable destination.
int32_t line_input_on(const LineInputSide& side, StringDescriptor* prompt, void* destination,
                      int32_t destination_size, int32_t fill, int32_t question, int32_t newline);
// The same with a NUL-terminated 16-bit prompt.
int32_t line_input_wide_on(const LineInputSide& side, const uint16_t* prompt, void* destination,
                           int32_t destination_size, int32_t fill, int32_t question, int32_t newline);

}  // namespace zv
