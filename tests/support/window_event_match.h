// The host's typed window events in tests, compared by their text: only the fields that
// the kind uses.
#pragma once

#include <string>

#include "display/host/window_events.h"

namespace zv::test {

// The kind and the fields it uses.
std::string describe_event(const WindowEvent& e);

}  // namespace zv::test
