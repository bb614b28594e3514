/*
 * Interprets a string of one-letter drawing commands. run_macro points the context at the target
 * and sets its pixel operations, then builds a MacroCall with the pen half a pixel inside the
 * context's last point. It takes the auto lock and forces absolute coordinates, and play then runs
 * the commands. play looks each letter up in the command table, ignoring case, and runs its
 * handler with the table's argument; letters not in the table are skipped. Handlers share the
 * MacroCall and the cursor, and read their numbers with parse_macro_number. draw_macro gives each
 * top-level call a fresh budget of nested calls, which run_macro passes down by pointer.
 */
#include "gfx/draw/draw_macro.h"

#include <cmath>

#include "gfx/draw/draw_macro_internal.h"
#include "gfx/core/screen_access.h"

namespace zv {

MacroSettings macro_settings{1.0f, 0.0f};

namespace {

struct MacroCommand {
  char letter;
  MacroCommandFn run;
  int32_t argument;
};

// Straight moves carry their direction in eighths of a turn, counter-clockwise from east.
constexpr MacroCommand MACRO_COMMANDS[] = {
    {'R', &macro_move_straight, 0},
    {'E', &macro_move_straight, 1},
    {'U', &macro_move_straight, 2},
    {'H', &macro_move_straight, 3},
    {'L', &macro_move_straight, 4},
    {'G', &macro_move_straight, 5},
    {'D', &macro_move_straight, 6},
    {'F', &macro_move_straight, 7},
    {'M', &macro_move_to, 0},
    {'B', &macro_prefix, MACRO_PREFIX_BLIND},
    {'N', &macro_prefix, MACRO_PREFIX_NO_MOVE},
    {'A', &macro_set_angle, 0},
    {'T', &macro_turn, 0},
    {'C', &macro_set_colour, 0},
    {'S', &macro_set_scale, 0},
    {'P', &macro_paint, 0},
    {'X', &macro_execute, 0},
};

// Lower-case letters are folded to upper case, so 'r' and 'R' find the same entry; a character not
// in the table gives null.
const MacroCommand* find_command(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const MacroCommand& command : MACRO_COMMANDS)
    if (command.letter == c) return &command;
  return nullptr;
}

// Plays the commands; false when one of them ended the call early.
bool play(MacroCall& call, MacroCursor& cursor) {
  // The cursor moves past the letter before the handler runs, so the handler reads its arguments
  // from the text that follows the letter.
  while (char c = macro_peek(cursor)) {
    ++cursor.at;
    const MacroCommand* command = find_command(c);
    if (command && !command->run(call, cursor, command->argument)) return false;
  }
  return true;
}

}  // namespace

// Optional blanks, one '-', one '+', and blanks again are accepted before the digits. For example
// "- 12" gives -12 and "-+5" gives -5. When no digit follows, the sign stays consumed and
// MACRO_NO_NUMBER is returned.
int32_t parse_macro_number(MacroCursor* cursor) {
  macro_skip_blanks(*cursor);
  bool negative = false;
  if (macro_peek(*cursor) == '-') {
    negative = true;
    ++cursor->at;
  }
  if (macro_peek(*cursor) == '+') ++cursor->at;
  macro_skip_blanks(*cursor);
  uint32_t value = 0;
  bool any_digit = false;
  for (char c = macro_peek(*cursor); c >= '0' && c <= '9'; c = macro_peek(*cursor)) {
    // The sum is unsigned, so a run of digits too long for 32 bits wraps instead of being
    // undefined.
    value = value * 10u + static_cast<uint32_t>(c - '0');
    any_digit = true;
    ++cursor->at;
  }
  if (!any_digit) return MACRO_NO_NUMBER;
  // Negation is done on the unsigned value before the cast, so that "-2147483648" becomes
  // INT32_MIN.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

void run_macro(ImageBuffer* target, const StringDescriptor* commands, int32_t depth, int32_t* nested_calls_left) {
  GraphicsState* gs = current_screen;
  DrawContext* context = current_draw_context();
  if (!gs || !context || !commands || !commands->data) return;
  select_target(context, target);
  select_pixel_ops(context, 0xFF000000);
  // The pen keeps fractional positions starting at the pixel centre; the std::floor calls below
  // turn it back into the pixel that holds it.
  MacroCall call{context, gs, target, depth, nested_calls_left, context->last_x + 0.5f, context->last_y + 0.5f,
                 true, true, 0.0f, 1.0f};
  auto_lock(gs);
  // Only the DC_ABSOLUTE bit is saved and restored, so other flag changes made by the handlers
  // survive the call.
  const uint32_t saved_absolute = context->flags & DC_ABSOLUTE;
  context->flags |= DC_ABSOLUTE;
  MacroCursor cursor{commands->data, commands->data + str_length(commands)};
  // An aborted call leaves the context's pen where it was before the call.
  if (play(call, cursor)) {
    context->last_x = std::floor(call.pen_x);
    context->last_y = std::floor(call.pen_y);
  }
  context->flags = (context->flags & ~DC_ABSOLUTE) | saved_absolute;
  auto_unlock(gs);
}

void draw_macro(ImageBuffer* target, StringDescriptor* commands) {
  // One counter is shared by every nested call made under this top-level call.
  int32_t nested_calls_left = MACRO_NESTED_CALL_BUDGET;
  run_macro(target, commands, 0, &nested_calls_left);
  if (commands) str_release_temp(commands);
}

}  // namespace zv
