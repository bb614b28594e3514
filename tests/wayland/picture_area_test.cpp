// Areas of a surface drawn from the picture match a pixel-by-pixel rule (black beside
// the picture, picture pixel (x - left) / scale inside), touch nothing outside the area
// or the surface, and keep the picture whole in a reduced window.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "display/wayland/picture_area.h"

namespace zv {
namespace {

// Fills the surface before drawing, so any write outside the drawn area shows as a changed pixel.
constexpr uint32_t CANARY = 0xDEADBEEF;

// Reference rule: black outside the placed view, else picture pixel ((x - view_x) / scale, (y -
// view_y) / scale); with scale 2 and view_x 64, surface x 70 takes picture column 3.
uint32_t expected(const PictureSource& s, const std::vector<uint32_t>& picture, int32_t x, int32_t y) {
  const X11Placement& p = s.place;
  if (x < p.view_x || y < p.view_y || x >= p.view_x + p.view_width || y >= p.view_y + p.view_height) return 0;
  return picture[static_cast<size_t>((y - p.view_y) / p.scale) * s.width + (x - p.view_x) / p.scale];
}

TEST(PictureArea, EnlargedPicturesMatchThePixelRule) {
  struct Case {
    int32_t width, height, surface_width, surface_height;
  };
  const Case cases[] = {{640, 400, 1024, 768}, {640, 400, 1920, 1080}, {64, 40, 200, 150}, {33, 17, 33, 17},
                        {7, 5, 100, 9}};
  for (const Case& c : cases) {
    // Seeded from the case, so a failing trial repeats on every run.
    std::mt19937 random(c.width * 31 + c.surface_width);
    std::vector<uint32_t> picture(static_cast<size_t>(c.width) * c.height);
    for (uint32_t& px : picture) px = random() | 1;  // never black, never the canary's pattern
    PictureSource s{reinterpret_cast<const uint8_t*>(picture.data()), c.width * 4, c.width, c.height,
                    x11_place_in_window(c.width, c.height, c.surface_width, c.surface_height)};
    // Three padding pixels per row past surface_width lie outside every area and must keep their
    // canary.
    const int32_t stride_pixels = c.surface_width + 3;
    std::vector<uint32_t> surface(static_cast<size_t>(stride_pixels) * c.surface_height, CANARY);
    for (int trial = 0; trial < 10; ++trial) {
      std::uniform_int_distribution<int32_t> coord(-20, c.surface_width + 20);
      // Coordinates reach 20 beyond the surface on both sides, and % keeps the sign, so areas hang
      // over every edge; a zero or negative width or height gives an empty area that must change
      // nothing.
      const PictureRect area{coord(random), coord(random) % (c.surface_height + 20), coord(random), coord(random)};
      // Pixels outside the area must keep what earlier trials drew, not only the canary.
      std::vector<uint32_t> before = surface;
      draw_picture_area(s, reinterpret_cast<uint8_t*>(surface.data()), stride_pixels * 4, c.surface_width,
                        c.surface_height, area);
      for (int32_t y = 0; y < c.surface_height; ++y) {
        for (int32_t x = 0; x < stride_pixels; ++x) {
          const size_t i = static_cast<size_t>(y) * stride_pixels + x;
          const bool in_area = x < c.surface_width && x >= area.x && x < area.x + area.width && y >= area.y &&
                               y < area.y + area.height;
          const uint32_t want = in_area ? expected(s, picture, x, y) : before[i];
          ASSERT_EQ(surface[i], want) << c.width << "x" << c.height << " in " << c.surface_width << "x"
                                      << c.surface_height << ", area " << area.x << "," << area.y << " " << area.width << "x" << area.height << ", trial " << trial << ", pixel " << x << "," << y;
        }
      }
    }
  }
}

// A window smaller than the picture shows it reduced, whole, centred on black.
TEST(PictureArea, ReducedPictureIsDrawnWhole) {
  const int32_t width = 640, height = 400, surface_width = 320, surface_height = 300;
  std::vector<uint32_t> picture(static_cast<size_t>(width) * height, 0x00FFFFFF);
  PictureSource s{reinterpret_cast<const uint8_t*>(picture.data()), width * 4, width, height,
                  x11_place_in_window(width, height, surface_width, surface_height)};
  // 640 x 400 reduced into 320 x 300 is 320 x 200, centred with (300 - 200) / 2 = 50 black rows
  // above and below.
  ASSERT_EQ(s.place.view_width, 320);
  ASSERT_EQ(s.place.view_height, 200);
  std::vector<uint32_t> surface(static_cast<size_t>(surface_width) * surface_height, CANARY);
  // For a one-pixel change the surface rectangle still spans the picture's whole 200 rows from row
  // 50.
  const PictureRect changed = picture_rect_on_surface(s, PictureRect{10, 10, 1, 1});
  EXPECT_EQ(changed.y, 50);
  EXPECT_EQ(changed.height, 200);
  draw_picture_area(s, reinterpret_cast<uint8_t*>(surface.data()), surface_width * 4, surface_width, surface_height,
                    PictureRect{0, 0, surface_width, surface_height});
  // Rows 0 to 49 and from 250 on are black; rows 50 to 249 are the picture's, out to the last
  // column 319.
  EXPECT_EQ(surface[0], 0u);
  EXPECT_EQ(surface[static_cast<size_t>(49) * surface_width], 0u);
  EXPECT_EQ(surface[static_cast<size_t>(50) * surface_width], 0x00FFFFFFu);
  EXPECT_EQ(surface[static_cast<size_t>(249) * surface_width + 319], 0x00FFFFFFu);
  EXPECT_EQ(surface[static_cast<size_t>(250) * surface_width], 0u);
}

}  // namespace
}  // namespace zv
