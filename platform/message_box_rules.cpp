/*
 * Works out a message box's buttons from the low four bits of its style, turns dialog keys into an
 * answer or a focus move, and runs a terminal fallback that prints the caption and text as UTF-8
 * and reads answers line by line. dialog_buttons feeds both dialog_key and terminal_message_box,
 * and a yes/no box is recognised only by having two buttons.
 */
#include "platform/message_box_rules.h"

#include <cctype>
#include <cstring>

#include "platform/code_page.h"
#include "platform/platform.h"

namespace zv::platform {

namespace {

constexpr uint32_t MB_TYPE_MASK = 0xF;

bool is_blank(const char* text) {
  for (; text && *text; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

}  // namespace

DialogButtons dialog_buttons(uint32_t style) {
  if ((style & MB_TYPE_MASK) == MB_YESNO) return {2, {"Ja", "Nein"}, {IDYES, IDNO}, IDNO};
  return {1, {"OK", nullptr}, {IDOK, 0}, IDOK};
}

int32_t dialog_key(const DialogButtons& buttons, DialogKey key, char character, int32_t* focused) {
  // A missing or out-of-range focus counts as the first button: focus 5 in a two-button box
  // becomes 0.
  int32_t focus = focused && *focused >= 0 && *focused < buttons.count ? *focused : 0;
  int32_t answer = 0;
  switch (key) {
    case DialogKey::Enter:
    case DialogKey::Space: answer = buttons.results[focus]; break;
    case DialogKey::Escape: answer = buttons.escape_result; break;
    case DialogKey::Tab:
    case DialogKey::Right: focus = (focus + 1) % buttons.count; break;
    // Adding count before the modulo keeps the index non-negative: focus 0 of 2 gives (0 + 2 - 1)
    // % 2 = 1.
    case DialogKey::Left: focus = (focus + buttons.count - 1) % buttons.count; break;
    case DialogKey::Character:
      if (buttons.count == 2) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
        if (c == 'j' || c == 'y') answer = IDYES;
        if (c == 'n') answer = IDNO;
      }
      break;
  }
  if (focused) *focused = focus;
  return answer;
}

int32_t terminal_message_box(const char* text, const char* caption, uint32_t style, std::FILE* in,
                             std::FILE* out) {
  const bool yes_no = dialog_buttons(style).count == 2;
  if (!is_blank(caption)) std::fprintf(out, "%s\n", cp1252_to_utf8(caption).c_str());
  std::fprintf(out, "%s %s ", cp1252_to_utf8(text).c_str(), yes_no ? "[J/n]" : "[OK]");
  std::fflush(out);
  char line[64];
  while (std::fgets(line, sizeof line, in)) {
    if (!std::strchr(line, '\n')) {  // an overlong answer: drop the rest of the line
      int c;
      while ((c = std::fgetc(in)) != EOF && c != '\n') {
      }
    }
    if (!yes_no) return IDOK;
    char first = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    // A bare Enter ("\n", or "\r\n" from a CRLF terminal) takes the default, yes.
    if (first == '\n' || first == '\r' || first == 0 || first == 'j' || first == 'y') return IDYES;
    if (first == 'n') return IDNO;
    std::fprintf(out, "[J/n] ");
    std::fflush(out);
  }
  // Ends the prompt line before giving the default answer.
  std::fputc('\n', out);
  return yes_no ? IDNO : IDOK;
}

}  // namespace zv::platform
