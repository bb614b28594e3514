/*
 * Draws one rectangle of a 32-bit surface from a picture placed by an X11Placement. Rows and
 * columns outside the view are filled black. Inside the view the picture is either enlarged by the
 * integer scale, pixel by pixel, or, when the placement reduces it, redrawn whole through
 * x11_reduce_rows. picture_rect_on_surface maps a changed picture rectangle to the surface area it
 * reaches, using the same placement.
 */
#include "display/wayland/picture_area.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// Zeroes pixels left..right-1 of row y, 4 bytes each; an empty or inverted span writes nothing.
void fill_black(uint8_t* surface, int32_t stride, int32_t left, int32_t right, int32_t y) {
  if (right > left) {
    std::memset(surface + static_cast<intptr_t>(y) * stride + static_cast<intptr_t>(left) * 4, 0,
                static_cast<size_t>(right - left) * 4);
  }
}

// Pixels left..right-1 of surface row y, which lies on the (enlarged) picture.
void draw_enlarged(const PictureSource& s, uint8_t* surface, int32_t stride, int32_t left, int32_t right, int32_t y) {
  const X11Placement& p = s.place;
  // Every surface row of one scale band reads the same picture row: with scale 3 and view_y 10,
  // surface row 14 reads picture row (14-10)/3 = 1.
  const auto* source =
      reinterpret_cast<const uint32_t*>(s.rows + static_cast<intptr_t>((y - p.view_y) / p.scale) * s.pitch);
  auto* target = reinterpret_cast<uint32_t*>(surface + static_cast<intptr_t>(y) * stride);
  int32_t column = (left - p.view_x) / p.scale;
  // With scale 3, view_x 5 and left 9: column is (9-5)/3 = 1 and repeat is 3-1 = 2, so surface
  // pixels 9 and 10 take column 1, and 11 to 13 take column 2.
  int32_t repeat = p.scale - (left - p.view_x) % p.scale;  // copies of that pixel still due
  for (int32_t x = left; x < right; ++x) {
    target[x] = source[column];
    if (--repeat == 0) {
      ++column;
      repeat = p.scale;
    }
  }
}

}  // namespace

void draw_picture_area(const PictureSource& s, uint8_t* surface, int32_t stride, int32_t surface_width,
                       int32_t surface_height, const PictureRect& area) {
  const X11Placement& p = s.place;
  // The area is cut to the surface; the right and bottom edges are summed in 64 bits, so a large x
  // plus width cannot overflow.
  const int32_t left = std::max(area.x, 0), top = std::max(area.y, 0);
  const int32_t right = static_cast<int32_t>(std::min<int64_t>(int64_t{area.x} + area.width, surface_width));
  const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{area.y} + area.height, surface_height));
  if (right <= left || bottom <= top) return;
  // The view is also cut to the surface, so the loop below never writes outside it.
  const int32_t view_left = std::max(p.view_x, 0), view_top = std::max(p.view_y, 0);
  const int32_t view_right = std::min(p.view_x + p.view_width, surface_width);
  const int32_t view_bottom = std::min(p.view_y + p.view_height, surface_height);
  const bool reduced = x11_reduced(p, s.width, s.height);
  const bool meets_view = left < view_right && right > view_left && top < view_bottom && bottom > view_top;
  // A reduced picture is redrawn whole, once per call, and only when the whole view lies on the
  // surface; the loop then only blackens around it.
  if (reduced && meets_view && p.view_x >= 0 && p.view_y >= 0 && view_right == p.view_x + p.view_width &&
      view_bottom == p.view_y + p.view_height) {
    x11_reduce_rows(s.rows, s.pitch, s.width, s.height,
                    surface + static_cast<intptr_t>(p.view_y) * stride + static_cast<intptr_t>(p.view_x) * 4, stride,
                    p.view_width, p.view_height, 4, 0, p.view_height);
  }
  for (int32_t y = top; y < bottom; ++y) {
    if (y < view_top || y >= view_bottom) {
      fill_black(surface, stride, left, right, y);
      continue;
    }
    // When the row span misses the view, both clamps land on the same edge and the first fill
    // covers the whole span while the second writes nothing.
    const int32_t inside_left = std::clamp(left, view_left, view_right);
    const int32_t inside_right = std::clamp(right, view_left, view_right);
    fill_black(surface, stride, left, std::min(inside_left, right), y);
    fill_black(surface, stride, std::max(inside_right, left), right, y);
    if (!reduced && inside_right > inside_left) draw_enlarged(s, surface, stride, inside_left, inside_right, y);
  }
}

PictureRect picture_rect_on_surface(const PictureSource& s, const PictureRect& changed) {
  const X11Placement& p = s.place;
  // A reduced picture has no pixel-to-pixel mapping, so the whole view is returned. Enlarged:
  // scale 2, view at 100,50 and changed {3,4,10,5} give {106,58,20,10}.
  if (x11_reduced(p, s.width, s.height)) return PictureRect{p.view_x, p.view_y, p.view_width, p.view_height};
  return PictureRect{p.view_x + changed.x * p.scale, p.view_y + changed.y * p.scale, changed.width * p.scale,
                     changed.height * p.scale};
}

}  // namespace zv
