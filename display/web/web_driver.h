// The "Web" display driver: the picture on the page's canvas, shown from the program's
// own thread whenever it hands control to the browser.
#pragma once

#include "gfx/core/display_driver.h"

namespace zv {

extern const DisplayDriver web_driver;

}  // namespace zv
