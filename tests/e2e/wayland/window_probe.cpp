// window_probe [window | box]: the Wayland back-end's pieces on a real compositor. Shows a
// 640 x 400 picture (blue, a white frame, a red square that moves for 30 frames and then
// stops) full screen on the output the compositor chooses, scaled by a whole factor and
// centred on black, the other outputs covered in black; or as a window. Prints
//   ready OUTPUT WIDTH HEIGHT     when the square has stopped and the covers are up
//   key VK SCANCODE CHAR | motion X Y | button BIT DOWN | wheel STEP | focus 0|1
// and ends with status 0 at the first key press, pointer motion or close request after
// "ready" ("end key", "end motion", "end close"), or when the compositor goes ("end lost").
// With "box": the test prompt as a message box, then "answer N".
#include <time.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "display/host/x11_keymap.h"
#include "display/wayland/wayland_message_box.h"
#include "display/wayland/wayland_input.h"
#include "display/wayland/wayland_window.h"

namespace zv {
namespace {

constexpr int32_t WIDTH = 640, HEIGHT = 400, SQUARE = 20, MOVES = 30;
constexpr uint32_t BLUE = 0x2040A0, WHITE = 0xFFFFFF, RED = 0xE02020, BLACK = 0;

struct Probe {
  WaylandConnection connection;
  WaylandWindow window;
  WaylandInput input;
  X11KeyboardState keys;
  int32_t frame = 0;
  bool ready = false;
  const char* end = nullptr;
  int32_t scale = 1, left = 0, top = 0;
};

int32_t square_x(int32_t frame) { return 40 + 10 * (frame < MOVES ? frame : MOVES); }

uint32_t picture_pixel(const Probe& p, int32_t x, int32_t y) {
  if (x < 4 || y < 4 || x >= WIDTH - 4 || y >= HEIGHT - 4) return WHITE;
  const int32_t sx = square_x(p.frame);
  if (x >= sx && x < sx + SQUARE && y >= 100 && y < 100 + SQUARE) return RED;
  return BLUE;
}

// Redraws a rectangle of the buffer from the picture (black around it).
void draw(const Probe& p, ShmBuffer* b, const PictureRect& r) {
  for (int32_t y = r.y; y < r.y + r.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(b->pixels + static_cast<intptr_t>(y) * b->stride);
    for (int32_t x = r.x; x < r.x + r.width; ++x) {
      const int32_t px = (x - p.left) / p.scale, py = (y - p.top) / p.scale;
      const bool inside = x >= p.left && y >= p.top && px < WIDTH && py < HEIGHT;
      row[x] = inside ? picture_pixel(p, px, py) : BLACK;
    }
  }
}

PictureRect square_rect(const Probe& p, int32_t frame) {
  return PictureRect{p.left + square_x(frame) * p.scale, p.top + 100 * p.scale, SQUARE * p.scale, SQUARE * p.scale};
}

void place(Probe* p) {
  const int32_t w = p->window.surface_width, h = p->window.surface_height;
  p->scale = w / WIDTH < h / HEIGHT ? w / WIDTH : h / HEIGHT;
  if (p->scale < 1) p->scale = 1;
  p->left = (w - WIDTH * p->scale) / 2;
  p->top = (h - HEIGHT * p->scale) / 2;
}

void show_frame(Probe* p) {
  ShmBuffer* b = wayland_window_buffer(&p->window);
  if (!b) return;
  place(p);
  PictureRect changed[2];
  int32_t count = 0;
  if (p->frame > 0 && p->frame <= MOVES) {
    changed[count++] = square_rect(*p, p->frame - 1);
    changed[count++] = square_rect(*p, p->frame);
  }
  for (int32_t i = 0; i < count; ++i) stale_add(&b->stale, changed[i], b->width, b->height);
  for (int32_t i = 0; i < b->stale.count; ++i) draw(*p, b, b->stale.rects[i]);
  wayland_window_show(&p->window, b, changed, count);
}

void on_key(void* context, const X11Key& key, bool down) {
  auto* p = static_cast<Probe*>(context);
  const X11KeyEvents events = x11_key_event(&p->keys, key, down);
  if (!down || !events.valid) return;
  const KeyEventData& k = events.key.key;
  printf("key 0x%02X %u %u\n", k.virtual_key, k.scancode, k.character);
  if (p->ready && !p->end) p->end = "key";
}

void on_focus(void* context, bool gained) {
  static_cast<Probe*>(context)->keys = X11KeyboardState{};
  printf("focus %d\n", gained ? 1 : 0);
}

void on_motion(void* context, int32_t x, int32_t y) {
  auto* p = static_cast<Probe*>(context);
  printf("motion %d %d\n", x, y);
  if (p->ready && !p->end) p->end = "motion";
}

void on_button(void*, uint32_t bit, bool down) { printf("button %u %d\n", bit, down ? 1 : 0); }

void on_wheel(void*, int32_t step, bool horizontal) { printf("%s %d\n", horizontal ? "hwheel" : "wheel", step); }

int run(bool fullscreen) {
  Probe p;
  if (!wayland_connect(&p.connection, nullptr)) {
    printf("end lost\n");
    return 0;
  }
  WaylandInputSink sink{on_key, on_focus, nullptr, on_motion, on_button, on_wheel, &p};
  if (!wayland_input_open(&p.input, &p.connection, sink)) return 1;
  // Full screen where the compositor puts it: on its current output.
  if (!wayland_window_open(&p.window, &p.connection, "window probe", WIDTH, HEIGHT, fullscreen, nullptr)) {
    printf("end lost\n");
    return 0;
  }
  bool covered = false;
  while (!p.end) {
    if (p.window.close_requested && p.ready) p.end = "close";
    if (wayland_window_wants_frame(p.window) && p.frame <= MOVES) {
      show_frame(&p);
      if (p.window.frame_callback) ++p.frame;
    }
    if (fullscreen && !covered && p.window.output) {
      wayland_window_cover_outputs(&p.window, wayland_output_of(p.connection, p.window.output));
      covered = true;
    }
    if (!p.ready && p.frame > MOVES && (covered || !fullscreen) && wayland_window_wants_frame(p.window)) {
      wl_display_roundtrip(p.connection.display);
      const WaylandOutput* out = wayland_output_of(p.connection, p.window.output);
      printf("ready %s %d %d\n", out ? out->name : "-", p.window.surface_width, p.window.surface_height);
      p.ready = true;
    }
    fflush(stdout);
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    const int64_t wait = wayland_input_repeat(&p.input, int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000);
    if (!wayland_pump(&p.connection, wait >= 0 && wait < 10 ? static_cast<int32_t>(wait) : 10)) p.end = "lost";
  }
  printf("end %s\n", p.end);
  fflush(stdout);
  wayland_window_close(&p.window);
  wayland_input_close(&p.input);
  wayland_disconnect(&p.connection);
  return 0;
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "box") == 0) {
    printf("answer %d\n", zv::wayland_message_box("Sreensaver testen?", " ", 0x24));
    return 0;
  }
  return zv::run(!(argc > 1 && strcmp(argv[1], "window") == 0));
}
