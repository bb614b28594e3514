// The console in a page: four pages of cells in memory, of which the visible one is shown
// as text in the page's console area (an element with the id "console"). Without such an
// element (a page without one, or node) output is plain bytes to standard output.
#include <emscripten.h>

#include <string>

#include "runtime/console/cell_pages.h"
#include "runtime/console/console_binding.h"
#include "platform/code_page.h"

namespace zv {

namespace {

constexpr int32_t COLUMNS = 80;
constexpr int32_t ROWS = 25;
// A page's memory ends at 2 GiB: a buffer stays far below that whatever a program asks.
constexpr int32_t LARGEST = 1024;

// Every page lives here; visible is the one shown, and changes to any other page stay in memory.
struct PageConsole {
  CellPage pages[CONSOLE_PAGES];
  int32_t visible;
};

// Static storage starts with no page existing, so every call fails until start.
PageConsole console;

EM_JS(int32_t, page_has_console, (), {
  return typeof document !== "undefined" && document.getElementById("console") ? 1 : 0;
});

// The browser draws when the program sleeps, so replacing the whole text costs little.
EM_JS(void, page_show_console, (const char* text, int32_t cursor, int32_t cursor_visible), {
  var area = document.getElementById("console");
  if (!area) return;
  area.value = UTF8ToString(text);
  area.dataset.cursor = cursor_visible ? String(cursor) : "";
});

// A page is valid once start or create_page has made it.
bool valid_page(int32_t page) { return page >= 0 && page < CONSOLE_PAGES && console.pages[page].exists; }
CellPage* page_of(int32_t page) { return valid_page(page) ? &console.pages[page] : nullptr; }

// The visible page's window as lines of text.
void show(int32_t page_number) {
  // Pages not on show are never drawn, so activate_page draws a page when it is brought up.
  if (page_number != console.visible || !valid_page(page_number)) return;
  const CellPage& page = console.pages[page_number];
  std::string text;
  // The whole window is rebuilt on each change.
  for (int32_t y = page.window.top; y <= page.window.bottom; ++y) {
    std::string line;
    for (int32_t x = page.window.left; x <= page.window.right; ++x) {
      char utf8[3];
      line.append(utf8, static_cast<size_t>(cp437_to_utf8(cell_at(page, x, y).byte, utf8)));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line;
    if (y < page.window.bottom) text += '\n';
  }
  const int32_t width = page.window.right - page.window.left + 1;
  // The cursor is counted as if each row held width cells: a window 80 wide with the cursor at (5,
  // 2) gives 2 * 80 + 5 = 165.
  const int32_t cursor = (page.cursor_y - page.window.top) * width + page.cursor_x - page.window.left;
  page_show_console(text.c_str(), cursor, page.cursor_visible);
}

// Attribute 7 is light grey on black in console colour bits. The window starts at the top-left and
// is limited to both 80x25 and the buffer: a 40x10 buffer gets 0..39, 0..9; a 132x50 buffer gets
// 0..79, 0..24.
void new_page(CellPage* page, int32_t columns, int32_t rows, bool sized_by_program) {
  *page = CellPage{};
  page->exists = true;
  page->sized_by_program = sized_by_program;
  page->cursor_visible = true;
  page->attribute = 7;
  page->window = {0, 0, COLUMNS - 1 < columns - 1 ? COLUMNS - 1 : columns - 1, ROWS - 1 < rows - 1 ? ROWS - 1 : rows - 1};
  cell_page_resize(page, columns, rows);
}

// Only page 0 is made here; without the console element no page exists and every page call fails.
bool start() {
  if (!page_has_console()) return false;
  new_page(&console.pages[0], COLUMNS, ROWS, false);
  console.visible = 0;
  show(0);
  return true;
}

bool buffer_info(int32_t page_number, ConsoleBufferInfo* info) {
  const CellPage* page = page_of(page_number);
  if (!page) return false;
  *info = {page->size_x, page->size_y, page->cursor_x, page->cursor_y, page->attribute, page->window};
  return true;
}

bool write_cells(int32_t page_number, int32_t x, int32_t y, const uint8_t* bytes, int32_t count, uint16_t attribute) {
  CellPage* page = page_of(page_number);
  if (!page || !bytes) return false;
  // Only the low byte of the attribute is kept.
  cell_page_write(page, x, y, bytes, count, static_cast<uint8_t>(attribute));
  show(page_number);
  return true;
}

void fill(int32_t page_number, int32_t x, int32_t y, int32_t count, uint8_t byte, uint16_t attribute) {
  CellPage* page = page_of(page_number);
  if (!page) return;
  cell_page_fill(page, x, y, count, byte, static_cast<uint8_t>(attribute));
  show(page_number);
}

void scroll_up(int32_t page_number, ConsoleRect rect, int32_t lines, uint16_t attribute) {
  CellPage* page = page_of(page_number);
  if (!page) return;
  cell_page_scroll_up(page, rect, lines, static_cast<uint8_t>(attribute));
  show(page_number);
}

void set_cursor(int32_t page_number, int32_t x, int32_t y) {
  CellPage* page = page_of(page_number);
  // A position outside the buffer is ignored, not clamped.
  if (!page || x < 0 || y < 0 || x >= page->size_x || y >= page->size_y) return;
  page->cursor_x = x;
  page->cursor_y = y;
  show(page_number);
}

bool cursor_visible(int32_t page_number) {
  const CellPage* page = page_of(page_number);
  return page && page->cursor_visible;
}

void show_cursor(int32_t page_number, bool visible) {
  CellPage* page = page_of(page_number);
  if (!page) return;
  page->cursor_visible = visible;
  show(page_number);
}

void set_attribute(int32_t page_number, uint16_t attribute) {
  // Nothing on screen changes, so no redraw follows.
  if (CellPage* page = page_of(page_number)) page->attribute = static_cast<uint8_t>(attribute);
}

bool set_window(int32_t page_number, ConsoleRect window) {
  CellPage* page = page_of(page_number);
  // cell_page_set_window decides what is accepted, with LARGEST as the bound in both directions.
  if (!page || !cell_page_set_window(page, window, LARGEST, LARGEST)) return false;
  show(page_number);
  return true;
}

bool set_buffer_size(int32_t page_number, int32_t columns, int32_t rows) {
  CellPage* page = page_of(page_number);
  if (!page || columns < 1 || rows < 1 || columns > LARGEST || rows > LARGEST) return false;
  // The flag is copied into pages made later by create_page.
  page->sized_by_program = true;
  cell_page_resize(page, columns, rows);
  show(page_number);
  return true;
}

// The console area grows with the program's width, up to the largest buffer.
void largest_window(int32_t, int32_t* columns, int32_t* rows) {
  *columns = LARGEST;
  *rows = LARGEST;
}

bool create_page(int32_t page_number) {
  // Page 0 cannot be made again. Making an existing page again clears it, since new_page resets
  // every field.
  if (page_number < 1 || page_number >= CONSOLE_PAGES) return false;
  const CellPage& first = console.pages[0];
  new_page(&console.pages[page_number], first.size_x, first.size_y, first.sized_by_program);
  // The copy keeps page 0's window size but moves it to the origin: a window at columns 10..89
  // becomes 0..79.
  console.pages[page_number].window = {0, 0, first.window.right - first.window.left,
                                       first.window.bottom - first.window.top};
  return true;
}

void activate_page(int32_t page_number) {
  if (!valid_page(page_number)) return;
  console.visible = page_number;
  show(page_number);
}

// Each byte becomes one character code from 0 to 255, and latin1 writes the same bytes back under
// node; otherwise the text goes to Emscripten's out.
EM_JS(void, standard_output, (const uint8_t* bytes, int32_t length), {
  var text = "";
  for (var i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
  if (typeof process !== "undefined" && process.stdout) process.stdout.write(Buffer.from(text, "latin1"));
  else out(text);
});

// Success is reported for any length; empty writes make no call.
bool write_bytes(const uint8_t* bytes, int32_t length) {
  if (length > 0) standard_output(bytes, length);
  return true;
}

constexpr ConsoleBinding page_binding = {
    .start = start,
    .buffer_info = buffer_info,
    .write_cells = write_cells,
    .fill = fill,
    .scroll_up = scroll_up,
    .set_cursor = set_cursor,
    .cursor_visible = cursor_visible,
    .show_cursor = show_cursor,
    .set_attribute = set_attribute,
    .set_window = set_window,
    .set_buffer_size = set_buffer_size,
    .largest_window = largest_window,
    .create_page = create_page,
    .activate_page = activate_page,
    .write_bytes = write_bytes,
};

}  // namespace

// Every caller gets this single table.
const ConsoleBinding& console_binding() { return page_binding; }

}  // namespace zv
