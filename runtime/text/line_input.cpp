// Line input on any screen: prompt, question mark, the line into the destination.
#include "runtime/runtime.h"
#include "runtime/text/line_editor.h"

namespace zv {

namespace {

constexpr int32_t LINE_CAPACITY = 1024;  // the longest line is one byte shorter
constexpr uint8_t QUESTION[] = {'?', ' '};
constexpr uint16_t QUESTION_WIDE[] = {'?', ' '};
constexpr uint8_t LINE_END[] = {13, 10};

// A descriptor destination is marked by size STR_DESCRIPTOR, while a byte buffer needs room for at
// least one byte. A null destination is refused either way.
bool usable_destination(const void* destination, int32_t destination_size) {
  return destination && (destination_size == STR_DESCRIPTOR || destination_size >= 1);
}

// Everything after the prompt: the line into the destination.
int32_t read_into(const LineInputSide& side, void* destination, int32_t destination_size, int32_t fill,
                  int32_t newline) {
  // Zero-filled, so the buffer already holds an empty, terminated string if read writes nothing
  // into it.
  char line[LINE_CAPACITY] = {};
  const int32_t length = side.read(line, LINE_CAPACITY);
  // The line end is printed even when no line was obtained, so the screen moves past the input in
  // both cases.
  if (newline) side.print(LINE_END, 2, 0);
  // A negative length from read leaves the destination untouched and sets ERR_NO_INPUT_LINE.
  if (length < 0) return set_error(ERR_NO_INPUT_LINE);
  str_assign(destination, destination_size, line, 0, fill);
  return set_error(ERR_NONE);
}

}  // namespace

int32_t line_input_on(const LineInputSide& side, StringDescriptor* prompt, void* destination,
                      int32_t destination_size, int32_t fill, int32_t question, int32_t newline) {
  // The prompt is released on this early return as well, since the caller hands it over in every
  // case.
  if (!usable_destination(destination, destination_size)) {
    str_release_temp(prompt);
    return set_error(ERR_ILLEGAL_CALL);
  }
  // Any line feed still pending from earlier printing is carried out before the prompt.
  side.print(nullptr, 0, PRINT_NEWLINE_ONLY);
  if (prompt) {
    // An empty or data-less prompt prints nothing, yet the question mark still follows when asked
    // for.
    if (prompt->data && str_length(prompt) > 0)
      side.print(reinterpret_cast<const uint8_t*>(prompt->data), str_length(prompt), 0);
    if (question) side.print(QUESTION, 2, 0);
    str_release_temp(prompt);
  }
  return read_into(side, destination, destination_size, fill, newline);
}

int32_t line_input_wide_on(const LineInputSide& side, const uint16_t* prompt, void* destination,
                           int32_t destination_size, int32_t fill, int32_t question, int32_t newline) {
  // The wide prompt is borrowed, not a string argument, so nothing is released on any path.
  if (!usable_destination(destination, destination_size)) return set_error(ERR_ILLEGAL_CALL);
  side.print(nullptr, 0, PRINT_NEWLINE_ONLY);
  if (prompt) {
    int32_t length = 0;
    while (length < INT32_MAX && prompt[length]) ++length;
    if (length > 0) side.print_wide(prompt, length, 0);
    if (question) side.print_wide(QUESTION_WIDE, 2, 0);
  }
  return read_into(side, destination, destination_size, fill, newline);
}

}  // namespace zv
