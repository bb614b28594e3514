// Drawing one area of a surface from the converted picture: black beside the picture,
// the picture enlarged by its whole factor where it lies. Any area, in surface pixels;
// it is cut to the surface. No window system: tested against a pixel-by-pixel rule.
#pragma once

#include <cstdint>

#include "display/host/change_filter.h"
#include "display/host/x11_rules.h"

namespace zv {

// 32-bit pixels throughout. `place` puts a width x height picture (rows of `pitch`
// bytes) into a surface of surface_width x surface_height; a reduced placement is drawn
// whole wherever the area meets it.
struct PictureSource {
  const uint8_t* rows;
  int32_t pitch;
  int32_t width, height;
  X11Placement place;
};

void draw_picture_area(const PictureSource& source, uint8_t* surface, int32_t stride, int32_t surface_width,
                       int32_t surface_height, const PictureRect& area);

// The surface area that a changed rectangle of the picture reaches.
PictureRect picture_rect_on_surface(const PictureSource& source, const PictureRect& changed);

}  // namespace zv
