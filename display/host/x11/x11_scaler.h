// Enlarging the picture in the X server (the RENDER extension): the picture goes to a
// pixmap of its own size, and the server scales each changed area into the window, so the
// program neither widens nor sends the enlarged pixels. Each shown pixel takes the value
// of the picture pixel it lies on, as the program's own widening does.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <cstdint>

namespace zv {

struct X11Scaler {
  Pixmap pixmap;   // the picture, width x height
  Picture source;  // the pixmap, seen enlarged `scale` times
  Picture target;  // the window
  int32_t scale;
};

// False (and nothing made) when the server cannot scale for this visual.
bool scaler_create(X11Scaler* scaler, Display* display, Visual* visual, int depth, Window target, int32_t width,
                   int32_t height, int32_t scale);
void scaler_destroy(X11Scaler* scaler, Display* display);
// Shows the picture's area at x, y (picture pixels) enlarged at its place in the window.
void scaler_show(const X11Scaler& scaler, Display* display, int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace zv
