// What a message box of our own shows and how it answers, kept apart from any
// window system so that it can be tested alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zv::platform {

// The box the system provides (MessageBoxA on Windows; our own dialog elsewhere).
int32_t system_message_box(const char* text, const char* caption, uint32_t style);

// A dialog of a desktop without an X display (a Wayland compositor's window), set by the
// program's start-up: the answer, or -1 when it cannot be shown. Tried after the X11
// dialog and before the terminal.
using DesktopDialog = int32_t (*)(const char* text, const char* caption, uint32_t style);
void set_desktop_dialog(DesktopDialog dialog);

struct DialogButtons {
  int32_t count;
  const char* labels[2];
  int32_t results[2];
  int32_t escape_result;  // also the answer when the window is closed
};

// "Ja"/"Nein" for MB_YESNO, a single "OK" for every other style.
DialogButtons dialog_buttons(uint32_t style);

enum class DialogKey { Enter, Escape, Space, Tab, Left, Right, Character };

// The answer a key gives, or 0 when the box stays open. Enter and Space press the
// focused button; Tab and the arrows move the focus; J/Y and N answer a yes/no box.
int32_t dialog_key(const DialogButtons& buttons, DialogKey key, char character, int32_t* focused);

// Asks on a terminal: the caption and text, then "[J/n]" for a yes/no box (Enter
// means yes, the default button) or "[OK]" otherwise. The end of input answers No
// (or OK for a box without a choice).
int32_t terminal_message_box(const char* text, const char* caption, uint32_t style, std::FILE* in, std::FILE* out);

}  // namespace zv::platform
