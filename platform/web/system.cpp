// Libraries, the program's name, the environment and the bell in a page. A page loads no
// libraries at run time; its program name is the page's own (morv.html gives "morv.html").
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/platform.h"

namespace zv::platform {

namespace {

// The page's file name, or the script's under node; UTF-8, cut to fit.
EM_JS(int32_t, program_name, (char* buffer, int32_t size), {
  var name = "";
  if (typeof location !== "undefined" && location.pathname) name = location.pathname.split("/").pop();
  if (!name && typeof thisProgram === "string") name = thisProgram.split("/").pop();
  if (!name) name = "program";
  return stringToUTF8(name, buffer, size);
});

// A variable of the page (Module.environment, filled from its address) or of node's process.
EM_JS(int32_t, environment_value, (const char* name, char* buffer, int32_t size), {
  var key = UTF8ToString(name);
  var table = Module.environment || (typeof process !== "undefined" && process.env) || {};
  if (!Object.prototype.hasOwnProperty.call(table, key)) return -1;
  var value = String(table[key]);
  if (lengthBytesUTF8(value) >= size) return -2;
  stringToUTF8(value, buffer, size);
  return 0;
});

}  // namespace

Library* library_open(const char*) { return nullptr; }
void* library_symbol(Library*, const char*) { return nullptr; }
void library_close(Library*) {}

int32_t module_path(char* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  program_name(buffer, size);
  return static_cast<int32_t>(std::strlen(buffer));
}

// The program's own environment first (setenv), then the page's or node's. The values
// stay where they are for the program's life, as the C library's do.
const char* get_env(const char* name) {
  if (!name) return nullptr;
  if (const char* own = std::getenv(name)) return own;
  static std::map<std::string, std::string> values;
  char buffer[1024];
  if (environment_value(name, buffer, sizeof buffer) != 0) return nullptr;
  std::string& kept = values[name];
  if (kept != buffer) kept = buffer;
  return kept.c_str();
}

void beep(int32_t, int32_t) {}  // a page may not make a sound before the visitor has acted

}  // namespace zv::platform
