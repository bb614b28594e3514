// The message box in a page: the browser's own dialogs with the same text, confirm() for
// a yes/no question and alert() for every other box. The browser titles its dialogs with
// the page's address, so the caption is not shown. Where there is no browser (node), no
// box can be shown and the answer is 0, as a failing MessageBoxA gives.
#include <emscripten.h>

#include <string>

#include "platform/code_page.h"
#include "platform/message_box_rules.h"
#include "platform/platform.h"

namespace zv::platform {

namespace {

EM_JS(int32_t, browser_dialog, (const char* text, int32_t yes_no), {
  if (typeof window === 'undefined' || typeof window.confirm !== 'function') return 0;
  var message = UTF8ToString(text);
  if (yes_no) return window.confirm(message) ? 6 : 7;
  window.alert(message);
  return 1;
});

}  // namespace

int32_t system_message_box(const char* text, const char* /*caption*/, uint32_t style) {
  const std::string message = cp1252_to_utf8(text ? text : "");
  return browser_dialog(message.c_str(), dialog_buttons(style).count == 2 ? 1 : 0);
}

}  // namespace zv::platform
