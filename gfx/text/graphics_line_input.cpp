// Line input on the graphics screen: the shared line editor behind the graphics
// printing, and the simple line reader with a block cursor.
#include "gfx/core/graphics_state.h"
#include "gfx/text/graphics_text.h"
#include "runtime/runtime.h"
#include "gfx/core/screen_access.h"

namespace zv {

namespace {

constexpr uint8_t BLOCK_CURSOR = 219;
constexpr uint8_t SPACE = ' ';
constexpr uint8_t CARRIAGE_RETURN = 13;
constexpr int32_t KEY_BELL = 7;
constexpr int32_t KEY_BACKSPACE = 8;

int32_t edit_with_editor(char* line, int32_t capacity) { return edit_line(line, capacity); }

constexpr LineInputSide GRAPHICS_SIDE = {gfx_print_text, gfx_print_wide_text, edit_with_editor};

void print_byte(uint8_t byte) { gfx_print_text(&byte, 1, 0); }

}  // namespace

int32_t gfx_line_input(StringDescriptor* prompt, void* destination, int32_t destination_size, int32_t fill,
                       int32_t question, int32_t newline) {
  return line_input_on(GRAPHICS_SIDE, prompt, destination, destination_size, fill, question, newline);
}

int32_t gfx_line_input_wide(const uint16_t* prompt, void* destination, int32_t destination_size, int32_t fill,
                            int32_t question, int32_t newline) {
  return line_input_wide_on(GRAPHICS_SIDE, prompt, destination, destination_size, fill, question, newline);
}

char* gfx_read_line(char* buffer, int32_t capacity) {
  if (!buffer || capacity <= 0) return buffer;
  const auto show_block = [] {
    print_byte(BLOCK_CURSOR);
    cursor_back();
  };
  int32_t count = 0;
  show_block();
  for (;;) {
    const int32_t code = wait_key();
    if (code == 0) break;  // the screen is gone
    if (code >= 256 || code == KEY_BELL) continue;
    if (code == KEY_BACKSPACE) {
      if (count == 0) continue;
      --count;
      cursor_back();
      GraphicsState* gs = current_screen;
      if (gs && gs->cursor_y < 0) {
        // Stepped off the top row: the block goes to the first cell, which it already holds.
        gs->cursor_x = gs->cursor_y = 0;
        show_block();
        continue;
      }
      print_byte(BLOCK_CURSOR);
      print_byte(SPACE);
      cursor_back();
      cursor_back();
      continue;
    }
    if (count < capacity - 1) {
      if (code == CARRIAGE_RETURN) {
        print_byte(SPACE);
        cursor_back();
      }
      buffer[count++] = static_cast<char>(code);
      print_byte(static_cast<uint8_t>(code));
      if (code != CARRIAGE_RETURN) show_block();
    }
    if (code == CARRIAGE_RETURN) break;
  }
  buffer[count] = 0;
  return buffer;
}

}  // namespace zv
