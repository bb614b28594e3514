/*
 * Shows a message box as its own Wayland window on a fresh connection and returns the chosen
 * button's result. layout splits the text and sizes the dialog and its button rectangles once, in
 * dialog coordinates; draw centres that layout in whatever buffer size the compositor gives and
 * repaints the whole buffer. The input callbacks share the Dialog through the sink's context
 * pointer: on_motion records the pointer that on_button tests, and on_key or on_button sets
 * answer. wayland_message_box pumps events in 50 ms steps, redrawing when focus or the surface
 * size changed and a frame is wanted, until answer is nonzero or the connection ends.
 */
#include "display/wayland/wayland_message_box.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "display/host/x11_keymap.h"
#include "display/wayland/wayland_input.h"
#include "display/wayland/wayland_window.h"
#include "gfx/text/fonts.h"
#include "platform/message_box_rules.h"
#include "xdg-shell-client-protocol.h"

namespace zv {

namespace {

// Text columns are 8 pixels wide, from the 8x16 font; MAX_LINES and MAX_COLUMNS cap how much text
// is kept.
constexpr int32_t MARGIN = 16, LINE_HEIGHT = 18, BUTTON_HEIGHT = 26, BUTTON_GAP = 12, MIN_BUTTON_WIDTH = 80;
constexpr int32_t MIN_WIDTH = 200, MAX_LINES = 40, MAX_COLUMNS = 120;
// XRGB values written straight into the shm pixels.
constexpr uint32_t FACE = 0xD4D0C8, BUTTON_FACE = 0xE8E8E8, INK = 0x000000;

// Button rectangles are relative to the dialog; draw and button_at add left and top to place them
// in the surface.
struct Dialog {
  std::vector<std::string> lines;  // code page 1252
  platform::DialogButtons buttons;
  PictureRect button_rects[2];
  int32_t width, height;
  // Index of the focused button, moved by platform::dialog_key; draw marks it with an inner frame.
  // Zero from the value-initialised Dialog.
  int32_t focused;
  int32_t pressed = -1;       // the button the pointer went down on
  // Last pointer position in surface coordinates, which on_button hit-tests.
  int32_t pointer_x, pointer_y;
  int32_t answer;             // 0 while open
  bool redraw = true;
  // Where the dialog sits in a surface that the compositor made larger.
  int32_t left, top;
};

// Clips to the buffer, so partly outside rectangles are safe to pass: x = -5 with width 10 writes
// columns 0 to 4 only.
void fill(ShmBuffer* b, const PictureRect& r, uint32_t colour) {
  const int32_t right = std::min(r.x + r.width, b->width), bottom = std::min(r.y + r.height, b->height);
  for (int32_t y = std::max(r.y, 0); y < bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(b->pixels + static_cast<intptr_t>(y) * b->stride);
    for (int32_t x = std::max(r.x, 0); x < right; ++x) row[x] = colour;
  }
}

void frame(ShmBuffer* b, const PictureRect& r, uint32_t colour) {
  fill(b, PictureRect{r.x, r.y, r.width, 1}, colour);
  fill(b, PictureRect{r.x, r.y + r.height - 1, r.width, 1}, colour);
  fill(b, PictureRect{r.x, r.y, 1, r.height}, colour);
  fill(b, PictureRect{r.x + r.width - 1, r.y, 1, r.height}, colour);
}

// Each byte is mapped from code page 1252 to the font's CP437 index; bit gx of a glyph row is
// pixel gx from the left. Draws nothing while the fonts have no glyphs.
void draw_text(ShmBuffer* b, int32_t x, int32_t y, const std::string& text) {
  const FontInfo& font = font_8x16;
  if (!font.glyphs) return;
  for (unsigned char c : text) {
    // Glyphs are font.height bytes each, one byte per row.
    const uint8_t* glyph = font.glyphs + static_cast<size_t>(ansi_to_cp437(c)) * font.height;
    for (int32_t gy = 0; gy < font.height; ++gy) {
      for (int32_t gx = 0; gx < font.width; ++gx) {
        if (glyph[gy] & (1u << gx)) fill(b, PictureRect{x + gx, y + gy, 1, 1}, INK);
      }
    }
    x += font.width;
  }
}

void layout(Dialog* d, const char* text, uint32_t style) {
  d->buttons = platform::dialog_buttons(style);
  std::string line;
  // Breaks at '\n' and drops '\r', so "a\r\nb" gives "a" and "b"; a trailing newline adds an empty
  // last line. Lines past MAX_LINES are dropped, longer lines are cut at MAX_COLUMNS.
  for (const char* p = text;; ++p) {
    if (*p == '\n' || *p == '\0') {
      if (d->lines.size() < MAX_LINES) d->lines.push_back(line.substr(0, MAX_COLUMNS));
      line.clear();
      if (*p == '\0') break;
    } else if (*p != '\r') {
      line += *p;
    }
  }
  size_t columns = 0;
  for (const std::string& l : d->lines) columns = std::max(columns, l.size());
  // All buttons share the widest label's width plus 24, at least 80: "Cancel" gives 6 * 8 + 24 =
  // 72, so 80.
  int32_t button_width = MIN_BUTTON_WIDTH;
  for (int32_t i = 0; i < d->buttons.count; ++i) {
    button_width = std::max(button_width, static_cast<int32_t>(strlen(d->buttons.labels[i])) * 8 + 24);
  }
  // Two 80-pixel buttons: 2 * 80 + 12 = 172.
  const int32_t buttons_width = d->buttons.count * button_width + (d->buttons.count - 1) * BUTTON_GAP;
  // Widest of text, button row and MIN_WIDTH, plus both margins: 30 columns give 240 + 32 = 272.
  d->width = std::max({static_cast<int32_t>(columns) * 8, buttons_width, MIN_WIDTH}) + 2 * MARGIN;
  // Two lines: 16 + 36 + 16 + 26 + 16 = 110.
  d->height = MARGIN + static_cast<int32_t>(d->lines.size()) * LINE_HEIGHT + MARGIN + BUTTON_HEIGHT + MARGIN;
  // Centres the button row: (272 - 172) / 2 = 50, so buttons at x 50 and 142.
  int32_t x = (d->width - buttons_width) / 2;
  for (int32_t i = 0; i < d->buttons.count; ++i) {
    d->button_rects[i] = PictureRect{x, d->height - MARGIN - BUTTON_HEIGHT, button_width, BUTTON_HEIGHT};
    x += button_width + BUTTON_GAP;
  }
}

void draw(Dialog* d, WaylandWindow* w) {
  ShmBuffer* b = wayland_window_buffer(w);
  if (!b) return;
  // The compositor may give a larger buffer; the dialog is centred in it, or pinned to the top
  // left when the buffer is smaller.
  d->left = std::max(0, (b->width - d->width) / 2);
  d->top = std::max(0, (b->height - d->height) / 2);
  fill(b, PictureRect{0, 0, b->width, b->height}, FACE);
  for (size_t i = 0; i < d->lines.size(); ++i) {
    // The extra pixel centres the 16-pixel glyphs in 18-pixel lines.
    draw_text(b, d->left + MARGIN, d->top + MARGIN + static_cast<int32_t>(i) * LINE_HEIGHT + 1, d->lines[i]);
  }
  for (int32_t i = 0; i < d->buttons.count; ++i) {
    PictureRect r = d->button_rects[i];
    r.x += d->left;
    r.y += d->top;
    fill(b, r, BUTTON_FACE);
    frame(b, r, INK);
    if (i == d->focused) frame(b, PictureRect{r.x + 3, r.y + 3, r.width - 6, r.height - 6}, INK);
    const std::string label = d->buttons.labels[i];
    draw_text(b, r.x + (r.width - static_cast<int32_t>(label.size()) * 8) / 2, r.y + (r.height - 16) / 2, label);
  }
  // The whole buffer is repainted, so it is all damaged; no rectangles are passed for the other
  // buffer, which gets repainted whole when next drawn.
  stale_all(&b->stale, b->width, b->height);
  wayland_window_show(w, b, nullptr, 0);
  d->redraw = false;
}

int32_t button_at(const Dialog& d, int32_t x, int32_t y) {
  for (int32_t i = 0; i < d.buttons.count; ++i) {
    const PictureRect& r = d.button_rects[i];
    // Offsets by left and top because the pointer is in surface coordinates; -1 means no button.
    if (x >= d.left + r.x && x < d.left + r.x + r.width && y >= d.top + r.y && y < d.top + r.y + r.height) return i;
  }
  return -1;
}

void on_key(void* context, const X11Key& key, bool down) {
  auto* d = static_cast<Dialog*>(context);
  // Releases and keys after an answer are ignored.
  if (!down || d->answer) return;
  platform::DialogKey kind = platform::DialogKey::Character;
  switch (key.keysym) {
    case XKB_KEY_Return: case XKB_KEY_KP_Enter: kind = platform::DialogKey::Enter; break;
    case XKB_KEY_Escape: kind = platform::DialogKey::Escape; break;
    case XKB_KEY_space: kind = platform::DialogKey::Space; break;
    case XKB_KEY_Tab: case XKB_KEY_ISO_Left_Tab: kind = platform::DialogKey::Tab; break;
    case XKB_KEY_Left: kind = platform::DialogKey::Left; break;
    case XKB_KEY_Right: kind = platform::DialogKey::Right; break;
    default: break;
  }
  const int32_t before = d->focused;
  // Keys not named above go as Character with their code page 1252 value; a nonzero return ends
  // the loop.
  d->answer = platform::dialog_key(d->buttons, kind, static_cast<char>(keysym_to_cp1252(key.keysym)), &d->focused);
  if (d->focused != before) d->redraw = true;
}

void on_motion(void* context, int32_t x, int32_t y) {
  auto* d = static_cast<Dialog*>(context);
  d->pointer_x = x;
  d->pointer_y = y;
}

// A click answers when the button goes up over the button it went down on.
void on_button(void* context, uint32_t bit, bool down) {
  auto* d = static_cast<Dialog*>(context);
  // Only bit 1 counts, and nothing after an answer.
  if (bit != 1 || d->answer) return;
  const int32_t at = button_at(*d, d->pointer_x, d->pointer_y);
  if (down) {
    d->pressed = at;
  } else {
    // Pressing on one button and releasing on another answers nothing; pressed resets either way.
    if (at >= 0 && at == d->pressed) d->answer = d->buttons.results[at];
    d->pressed = -1;
  }
}

}  // namespace

int32_t wayland_message_box(const char* text, const char* caption, uint32_t style) {
  WaylandConnection connection;
  // The fonts are unpacked before draw needs their glyphs.
  if (!wayland_connect(&connection, nullptr)) return WAYLAND_NO_COMPOSITOR;
  unpack_fonts();
  Dialog d{};
  layout(&d, text ? text : "", style);
  WaylandInput input;
  WaylandInputSink sink{on_key, nullptr, nullptr, on_motion, on_button, nullptr, &d};
  WaylandWindow window;
  if (!wayland_input_open(&input, &connection, sink)) {
    wayland_disconnect(&connection);
    // Without input the box cannot be answered, so it gives 0.
    return 0;
  }
  // Opened as a window at the layout's size, not full screen.
  bool open = wayland_window_open(&window, &connection, caption, d.width, d.height, false, nullptr);
  if (open) {
    // A fixed size: tiling compositors float such a window, as a dialog.
    xdg_toplevel_set_min_size(window.toplevel, d.width, d.height);
    xdg_toplevel_set_max_size(window.toplevel, d.width, d.height);
  }
  // Differs from the first resized count, so the first pass always draws.
  int32_t shown_size = -1;
  while (open && !d.answer) {
    // The compositor's close counts as Escape.
    if (window.close_requested) d.answer = d.buttons.escape_result;
    if (window.resized != shown_size) d.redraw = true;
    // Draws only once configured and no frame is pending; otherwise redraw stays set for a later
    // pass.
    if (d.redraw && wayland_window_wants_frame(window) && window.configured) {
      shown_size = window.resized;
      draw(&d, &window);
    }
    // A lost connection leaves the loop with answer still 0 unless a key or click already set it.
    if (!wayland_pump(&connection, 50)) break;
  }
  // Torn down in reverse order of opening.
  if (open) wayland_window_close(&window);
  wayland_input_close(&input);
  wayland_disconnect(&connection);
  return d.answer;
}

}  // namespace zv
