// Pixel buffers shared with the compositor (wl_shm, XRGB8888), and what each one still
// misses: with two buffers in turn, a buffer drawn two frames ago lacks the changes of the
// frame between, so every change is remembered for each buffer until it is drawn there.
#pragma once

#include <cstdint>

#include "display/host/change_filter.h"

struct wl_buffer;
struct wl_shm;

namespace zv {

// Changes are kept as rectangles; beyond this many they merge into their bounding box.
constexpr int32_t MAX_STALE_RECTS = 16;

struct StaleArea {
  PictureRect rects[MAX_STALE_RECTS];
  int32_t count;
};

// Adds a rectangle (cut to width x height; empty ones are left out).
void stale_add(StaleArea* area, const PictureRect& rect, int32_t width, int32_t height);
void stale_all(StaleArea* area, int32_t width, int32_t height);

struct ShmBuffer {
  wl_buffer* buffer;
  uint8_t* pixels;
  int32_t width, height, stride;
  bool busy;          // the compositor holds it until it releases it
  StaleArea stale;    // what must be drawn again before it is shown next
};

// A buffer of width x height, all stale; false (nothing made) when the memory or the
// compositor's pool cannot be had.
bool shm_buffer_create(ShmBuffer* buffer, wl_shm* shm, int32_t width, int32_t height);
void shm_buffer_destroy(ShmBuffer* buffer);

}  // namespace zv
