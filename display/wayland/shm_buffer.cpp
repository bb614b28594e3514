/*
 * Makes wl_shm buffers in XRGB8888 and keeps, for each one, the rectangles it still has to redraw.
 * shm_buffer_create maps a memfd, builds the wl_buffer from a short-lived pool, listens for the
 * compositor's release to clear busy, and marks the whole buffer stale. stale_add cuts each
 * rectangle to the buffer and appends it, folding the list into its bounding box once it is full.
 */
#include "display/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>

namespace zv {

namespace {

// At 4 bytes a pixel, a 16384 x 16384 buffer is 2^30 bytes, which still fits the int32_t size that
// wl_shm_create_pool takes.
constexpr int32_t MAX_SIDE = 16384;

// The listener data is the ShmBuffer itself, so the struct must stay at one address for as long as
// its wl_buffer lives.
void buffer_release(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }

const wl_buffer_listener BUFFER_LISTENER = {buffer_release};

// Reads rects[0] without a check, so count must be at least 1; it is called only when the list is
// full.
PictureRect bounding_box(const StaleArea& area) {
  int32_t left = area.rects[0].x, top = area.rects[0].y;
  int32_t right = left + area.rects[0].width, bottom = top + area.rects[0].height;
  for (int32_t i = 1; i < area.count; ++i) {
    const PictureRect& r = area.rects[i];
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.width);
    bottom = std::max(bottom, r.y + r.height);
  }
  return PictureRect{left, top, right - left, bottom - top};
}

}  // namespace

void stale_add(StaleArea* area, const PictureRect& rect, int32_t width, int32_t height) {
  const int32_t left = std::max(rect.x, 0), top = std::max(rect.y, 0);
  // The edge is summed in 64 bits so rect.x + rect.width cannot overflow before it is cut.
  const int32_t right = std::min<int64_t>(int64_t{rect.x} + rect.width, width);
  const int32_t bottom = std::min<int64_t>(int64_t{rect.y} + rect.height, height);
  if (right <= left || bottom <= top) return;
  // A full list becomes its bounding box in rects[0], and the new rectangle is appended after it,
  // so count is 2 afterwards.
  if (area->count == MAX_STALE_RECTS) {
    area->rects[0] = bounding_box(*area);
    area->count = 1;
  }
  area->rects[area->count++] = PictureRect{left, top, right - left, bottom - top};
}

void stale_all(StaleArea* area, int32_t width, int32_t height) {
  area->count = 0;
  stale_add(area, PictureRect{0, 0, width, height}, width, height);
}

bool shm_buffer_create(ShmBuffer* b, wl_shm* shm, int32_t width, int32_t height) {
  *b = ShmBuffer{};
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return false;
  const int32_t stride = width * 4;
  const size_t size = static_cast<size_t>(stride) * height;
  const int fd = memfd_create("zvgfx-buffer", MFD_CLOEXEC);
  if (fd < 0) return false;
  // A failed ftruncate leaves pixels at MAP_FAILED, so both failures share the same cleanup.
  void* pixels = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
    pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
  b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The pool and the fd are dropped at once; the buffer and the mapping keep the memory in use.
  wl_shm_pool_destroy(pool);
  close(fd);
  b->pixels = static_cast<uint8_t*>(pixels);
  b->width = width;
  b->height = height;
  b->stride = stride;
  wl_buffer_add_listener(b->buffer, &BUFFER_LISTENER, b);
  stale_all(&b->stale, width, height);
  return true;
}

void shm_buffer_destroy(ShmBuffer* b) {
  if (b->buffer) wl_buffer_destroy(b->buffer);
  // The length is recomputed as stride times height, which equals the mapped size.
  if (b->pixels) munmap(b->pixels, static_cast<size_t>(b->stride) * b->height);
  *b = ShmBuffer{};
}

}  // namespace zv
