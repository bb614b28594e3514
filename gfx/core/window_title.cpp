// The window title: set by the program or taken from the program's file name.
#include <cstring>

#include "gfx/core/screen.h"
#include "platform/platform.h"
#include "runtime/strings.h"
#include "gfx/core/screen_access.h"

namespace zv {

namespace {

constexpr int32_t TITLE_SIZE = 128;
// Holds at most 127 characters and their terminator.
char title_buffer[TITLE_SIZE];
const char* current_title = nullptr;

// Longer text is cut to 127 bytes. Null or empty text still sets current_title, so
// ensure_window_title will not replace an empty title that was set on purpose.
void store_title(const char* bytes, size_t length) {
  std::memset(title_buffer, 0, TITLE_SIZE);
  if (length > TITLE_SIZE - 1) length = TITLE_SIZE - 1;
  if (bytes && length) std::memcpy(title_buffer, bytes, length);
  current_title = title_buffer;
}

}  // namespace

const char* window_title() { return current_title; }

// Only the part after the last slash or backslash is kept, and then only up to its last dot. For
// example "dir/demo.run.exe" gives "demo.run".
void title_from_module_path(const char* path, char* title, int32_t size) {
  if (!title || size <= 0) return;
  title[0] = 0;
  if (!path) return;
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  size_t length = std::strlen(name);
  if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
  std::memcpy(title, name, length);
  title[length] = 0;
  if (char* dot = std::strrchr(title, '.')) *dot = 0;
}

void ensure_window_title() {
  // The program's file name is used only when no title has been stored yet.
  if (current_title) return;
  char path[1024];
  platform::module_path(path, sizeof path);
  char title[TITLE_SIZE];
  title_from_module_path(path, title, TITLE_SIZE);
  store_title(title, std::strlen(title));
}

void set_window_title(StringDescriptor* title) {
  store_title(title ? title->data : nullptr, static_cast<size_t>(str_length(title)));
  const GraphicsState* gs = current_screen;
  // The driver receives the stored, possibly shortened, copy and not the caller's string.
  if (gs && gs->driver && gs->driver->set_title) gs->driver->set_title(title_buffer);
  if (title) str_release_temp(title);
}

}  // namespace zv
