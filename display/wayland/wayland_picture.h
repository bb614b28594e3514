// The shown page in a Wayland window: converted to 32-bit rows at its own size as it
// changes (the change filter passes on only what really changed), placed in the surface
// by a whole factor and centred on black, and brought into the window's two buffers,
// each getting what it missed since it was last shown. Reads the dirty flags and leaves
// them; the caller clears them after the update.
#pragma once

#include <cstdint>

#include "display/blit/blit.h"
#include "display/host/change_filter.h"
#include "display/wayland/picture_area.h"
#include "display/wayland/wayland_window.h"

namespace zv {

struct WaylandPicture {
  ChangeFilter filter;
  SpanBlitFunction convert;  // the page to 32-bit XRGB
  uint8_t* rows;
  PictureSource source;      // rows, their size and their place in the surface
  int32_t surface_width, surface_height;  // the placement is for this surface size
};

// False, with nothing kept, when there is no memory.
bool wayland_picture_open(WaylandPicture* picture, const GraphicsState& gs, SpanBlitFunction convert);
void wayland_picture_close(WaylandPicture* picture);

// Takes what changed into the rows and shows it when the window wants a frame and has a
// free buffer; otherwise the buffers remember it. Returns the changed rectangles taken.
int32_t wayland_picture_update(WaylandPicture* picture, WaylandWindow* window, const GraphicsState& gs);

// The surface position as a picture coordinate (beside the picture: its nearest edge).
void wayland_picture_point(const WaylandPicture& picture, int32_t x, int32_t y, int32_t* picture_x,
                           int32_t* picture_y);

}  // namespace zv
