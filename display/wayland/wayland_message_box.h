// The message box as a small Wayland window: the caption as its title, the text in the
// 8 x 16 font, the buttons of the style; answered by key (Enter, Escape, Space, Tab,
// arrows, J/Y/N) or by a click, as the X11 dialog is.
#pragma once

#include <cstdint>

namespace zv {

constexpr int32_t WAYLAND_NO_COMPOSITOR = -1;

// The answer (IDYES, IDNO, IDOK; 0 when the compositor goes away first), or
// WAYLAND_NO_COMPOSITOR when none can be reached.
int32_t wayland_message_box(const char* text, const char* caption, uint32_t style);

}  // namespace zv
