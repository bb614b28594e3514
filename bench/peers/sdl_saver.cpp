// The saver's animation shown through SDL2 as a careful SDL2 program would show it: the
// frames are drawn by the library on a screen in memory (the same pictures as morv), and
// each is handed whole to SDL2, scaled to a full-screen window. Two ways of showing:
//   texture  a streaming texture with a logical size of 640 x 400 on the software renderer
//            (on the default renderer with "default");
//   surface  a 640 x 400 surface blitted scaled onto the window surface, which SDL2 sends
//            over MIT-SHM.
// Sleeps 25 ms and 1 ms a frame as morv does; ends on a key, a click or a signal.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/saver_harness.h"

namespace {

enum class Way { texture, default_renderer, surface };

struct Shown {
  Way way = Way::texture;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Surface* frame = nullptr;  // the surface way's 640 x 400 picture
};

bool open(Shown* s, int32_t width, int32_t height) {
  if (s->way == Way::texture) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // The desktop's size given outright: without a window manager nothing else sizes the window.
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
  s->window = SDL_CreateWindow("morv", 0, 0, desktop.w, desktop.h,
                               SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
  if (!s->window) return false;
  SDL_ShowCursor(SDL_DISABLE);
  if (s->way == Way::surface) {
    // The page's top byte is not alpha: copied, not blended.
    s->frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    return s->frame != nullptr;
  }
  s->renderer = SDL_CreateRenderer(s->window, -1, 0);
  if (!s->renderer) return false;
  SDL_RenderSetLogicalSize(s->renderer, width, height);
  s->texture = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  return s->texture != nullptr;
}

void show(Shown* s, const morv::HarnessFrame& f) {
  if (s->way == Way::surface) {
    SDL_Surface* target = SDL_GetWindowSurface(s->window);
    if (!target) return;
    for (int32_t y = 0; y < f.height; ++y)
      std::memcpy(static_cast<uint8_t*>(s->frame->pixels) + y * s->frame->pitch, f.pixels + y * f.pitch,
                  static_cast<size_t>(f.width) * 4);
    // The largest whole picture of the same shape, centred, as the logical size does.
    const int32_t scale_w = target->w * f.height, scale_h = target->h * f.width;
    SDL_Rect to{0, 0, target->w, target->h};
    if (scale_w > scale_h) {
      to.w = target->h * f.width / f.height;
      to.x = (target->w - to.w) / 2;
    } else {
      to.h = target->w * f.height / f.width;
      to.y = (target->h - to.h) / 2;
    }
    SDL_BlitScaled(s->frame, nullptr, target, &to);
    SDL_UpdateWindowSurface(s->window);
    return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(s->texture, nullptr, &pixels, &pitch) == 0) {
    for (int32_t y = 0; y < f.height; ++y)
      std::memcpy(static_cast<uint8_t*>(pixels) + y * pitch, f.pixels + y * f.pitch, static_cast<size_t>(f.width) * 4);
    SDL_UnlockTexture(s->texture);
  }
  SDL_RenderClear(s->renderer);
  SDL_RenderCopy(s->renderer, s->texture, nullptr, nullptr);
  SDL_RenderPresent(s->renderer);
}

void sleep_ms(int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
  Shown shown;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "surface") == 0) shown.way = Way::surface;
    if (std::strcmp(argv[i], "default") == 0) shown.way = Way::default_renderer;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_saver: %s\n", SDL_GetError());
    return 1;
  }
  bool opened = false;
  morv::HarnessOptions options;
  options.frames = 0;
  options.seed = 777;
  options.on_frame = [&](const morv::HarnessFrame& frame) {
    if (!frame.pixels) return;
    if (!opened) {
      if (!open(&shown, frame.width, frame.height)) {
        std::fprintf(stderr, "sdl_saver: %s\n", SDL_GetError());
        std::exit(1);
      }
      opened = true;
    }
    sleep_ms(25);  // morv sleeps inside the frame, before it is shown
    show(&shown, frame);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) {
        SDL_Quit();
        std::exit(0);
      }
    }
    sleep_ms(1);
  };
  morv::run_saver(options);
  SDL_Quit();
  return 0;
}
