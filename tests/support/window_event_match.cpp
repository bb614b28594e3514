/*
 * Turns a window event into text for test comparisons and failure messages. The text starts with
 * the numeric kind and then adds only the fields that kind uses, so fields a kind does not use
 * never affect the result.
 */
#include "window_event_match.h"

namespace zv::test {

std::string describe_event(const WindowEvent& e) {
  std::string s = "kind " + std::to_string(e.kind);
  switch (e.kind) {
    case WE_KEY_DOWN:
    case WE_KEY_REPEAT:
    case WE_KEY_UP:
      return s + " vk " + std::to_string(e.key.virtual_key) + " scan " + std::to_string(e.key.scancode) +
             (e.key.extended ? " extended" : "") + (e.key.system ? " system" : "") + " modifiers " +
             std::to_string(e.key.modifiers) + " repeat " + std::to_string(e.key.repeat) + " character " +
             std::to_string(e.key.character);
    case WE_CHARACTER:
      return s + " character " + std::to_string(e.character.character) + " repeat " +
             std::to_string(e.character.repeat);
    case WE_POINTER_MOVE:
      // Screen coordinates appear only when screen_known is set.
      return s + " at " + std::to_string(e.pointer.x) + "," + std::to_string(e.pointer.y) +
             (e.pointer.screen_known
                  ? " screen " + std::to_string(e.pointer.screen_x) + "," + std::to_string(e.pointer.screen_y)
                  : "");
    case WE_BUTTON_DOWN:
    case WE_BUTTON_DOUBLE:
    case WE_BUTTON_UP:
      return s + " button " + std::to_string(e.button.bit);
    case WE_WHEEL:
    case WE_HWHEEL:
      // Only the sign of delta shows: a positive delta reads "forward", and zero or negative reads
      // "back".
      return s + (e.wheel.delta > 0 ? " forward" : " back");
    case WE_ACTIVATE:
      return s + (e.activate.active ? " active" : " inactive") + (e.activate.minimised ? " minimised" : "");
    // Kinds not listed show only their number.
    default:
      return s;
  }
}

}  // namespace zv::test
