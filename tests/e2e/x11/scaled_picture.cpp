// scaled_picture <width> <height>: on an X server whose screen is a whole multiple of the
// picture, the X11 driver shows the picture enlarged to the full screen. Random boxes,
// lines and text, then changes and a clear, are drawn; after each step every pixel of the
// screen must hold the picture pixel it lies on. Exit code 0 when they all do.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "display/screen_open.h"
#include "gfx/core/screen_access.h"
#include "gfx/draw/line.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"

namespace {

// The first pixel of the screen that does not show the picture, or true.
bool screen_shows_picture(Display* display, const char* step) {
  const zv::GraphicsState& gs = *zv::current_screen;
  const int width = DisplayWidth(display, 0), height = DisplayHeight(display, 0);
  const int scale = width / gs.width;
  XImage* shot = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!shot) return false;
  bool same = true;
  for (int y = 0; y < height && same; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto* row = reinterpret_cast<const uint32_t*>(gs.visible_buffer + (y / scale) * gs.pitch);
      const unsigned long want = row[x / scale] & 0xFFFFFFu, got = XGetPixel(shot, x, y) & 0xFFFFFFu;
      if (want != got) {
        std::printf("%s: screen pixel %d,%d is %06lx, the picture's %d,%d is %06lx\n", step, x, y, got, x / scale,
                    y / scale, want);
        same = false;
        break;
      }
    }
  }
  XDestroyImage(shot);
  if (same) std::printf("ok: %s\n", step);
  return same;
}

void settle() { zv::sleep(150); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  setenv("ZVGFX", "X11", 1);
  if (zv::screen_set_resolution(std::atoi(argv[1]), std::atoi(argv[2]), 32, 1, zv::SCREEN_FULLSCREEN, 0) != 0) return 2;
  std::mt19937 rng(5);
  auto random = [&](int n) { return static_cast<float>(rng() % static_cast<unsigned>(n)); };
  const int w = zv::current_screen->width, h = zv::current_screen->height;
  bool ok = true;
  for (int i = 0; i < 40; ++i)
    zv::draw_line(nullptr, random(w), random(h), random(w), random(h), rng() & 0xFFFFFF, zv::LINE_BOX_FILLED,
                  zv::LINE_STYLE_SOLID, 0);
  settle();
  ok = screen_shows_picture(display, "boxes") && ok;
  for (int i = 0; i < 60; ++i)
    zv::draw_line(nullptr, random(w), random(h), random(w), random(h), rng() & 0xFFFFFF, zv::LINE_BOX_NONE,
                  zv::LINE_STYLE_SOLID, 0);
  zv::locate(2, 3, -1);
  zv::print_string(0, zv::str_temp_wrap_cstr("enlarged"), 1);
  settle();
  ok = screen_shows_picture(display, "lines and text") && ok;
  zv::clear_screen(zv::NOT_GIVEN);
  zv::draw_line(nullptr, 1, 1, 3, 2, 0xFFFFFF, zv::LINE_BOX_FILLED, zv::LINE_STYLE_SOLID, 0);
  settle();
  ok = screen_shows_picture(display, "cleared") && ok;
  zv::screen_set_mode(0, 0, 0, 0, 0);
  XCloseDisplay(display);
  return ok ? 0 : 1;
}
