/*
 * Keeps a 32-bit copy of the page at its own size and moves it into the window's two shm buffers.
 * wayland_picture_update first re-places the picture when the surface size changed, then lets the
 * change filter convert what changed into rows, with remember_change marking each area stale in
 * both buffers; when a frame is wanted it draws only the free buffer's stale rectangles and shows
 * it. wayland_picture_point maps surface positions back through the same placement.
 */
#include "display/wayland/wayland_picture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/memory.h"

namespace zv {

namespace {

// Context for remember_change, carried through send_collected.
struct Collecting {
  WaylandPicture* picture;
  WaylandWindow* window;
};

// A changed rectangle is missing from both buffers until each is drawn.
void remember_change(const PictureRect& changed, void* context) {
  auto& c = *static_cast<Collecting*>(context);
  // Picture coordinates are mapped to the surface area they cover under the current placement.
  const PictureRect area = picture_rect_on_surface(c.picture->source, changed);
  for (ShmBuffer& b : c.window->buffers) stale_add(&b.stale, area, b.width, b.height);
}

void follow_surface_size(WaylandPicture* p, WaylandWindow* w) {
  // On a size change the placement is recomputed and both buffers become wholly stale, since the
  // picture moves and its black border must be repainted.
  if (p->surface_width == w->surface_width && p->surface_height == w->surface_height) return;
  p->surface_width = w->surface_width;
  p->surface_height = w->surface_height;
  p->source.place = x11_place_in_window(p->source.width, p->source.height, p->surface_width, p->surface_height);
  for (ShmBuffer& b : w->buffers) stale_all(&b.stale, b.width, b.height);
}

}  // namespace

bool wayland_picture_open(WaylandPicture* p, const GraphicsState& gs, SpanBlitFunction convert) {
  *p = WaylandPicture{};
  // 320 x 200 with scanline size 2 gives 320 x 400 rows and a pitch of 1280 bytes.
  const int32_t width = gs.width, height = gs.height * std::max(gs.scanline_size, 1);
  if (!convert || width <= 0 || height <= 0 || !change_filter_open(&p->filter, gs, true)) return false;
  p->convert = convert;
  p->source.pitch = width * 4;
  // Zeroed rows are black until the first changes arrive.
  p->rows = static_cast<uint8_t*>(platform::mem_calloc(static_cast<size_t>(height), static_cast<size_t>(p->source.pitch)));
  if (!p->rows) {
    change_filter_close(&p->filter);
    return false;
  }
  p->source.rows = p->rows;
  p->source.width = width;
  p->source.height = height;
  return true;
}

void wayland_picture_close(WaylandPicture* p) {
  change_filter_close(&p->filter);
  std::free(p->rows);
  *p = WaylandPicture{};
}

int32_t wayland_picture_update(WaylandPicture* p, WaylandWindow* w, const GraphicsState& gs) {
  if (!p->rows) return 0;
  follow_surface_size(p, w);
  Collecting collecting{p, w};
  const int32_t changed = change_filter_collect(&p->filter, gs);
  if (changed > 0) {
    send_collected(&p->filter, gs, ChangeTarget{p->convert, p->rows, p->source.pitch, remember_change, &collecting});
  }
  // Changes are converted even without a frame; they wait as stale rectangles in the buffers.
  if (!wayland_window_wants_frame(*w)) return changed;
  ShmBuffer* b = wayland_window_buffer(w);
  if (!b || b->stale.count == 0) return changed;
  for (int32_t i = 0; i < b->stale.count; ++i) {
    draw_picture_area(p->source, b->pixels, b->stride, b->width, b->height, b->stale.rects[i]);
  }
  // The stale rectangles were already added to both buffers, so none are passed.
  wayland_window_show(w, b, nullptr, 0);
  return changed;
}

void wayland_picture_point(const WaylandPicture& p, int32_t x, int32_t y, int32_t* picture_x, int32_t* picture_y) {
  const X11Placement& place = p.source.place;
  // When reduced, a linear mapping clamped to the picture: view width 160 over 320 columns maps
  // view_x + 80 to 160. 64-bit products avoid overflow.
  if (x11_reduced(place, p.source.width, p.source.height)) {
    const int64_t px = (int64_t{x} - place.view_x) * p.source.width / std::max(place.view_width, 1);
    const int64_t py = (int64_t{y} - place.view_y) * p.source.height / std::max(place.view_height, 1);
    *picture_x = static_cast<int32_t>(std::clamp<int64_t>(px, 0, p.source.width - 1));
    *picture_y = static_cast<int32_t>(std::clamp<int64_t>(py, 0, p.source.height - 1));
    return;
  }
  *picture_x = x11_picture_coordinate(x, place.view_x, place.scale, p.source.width);
  *picture_y = x11_picture_coordinate(y, place.view_y, place.scale, p.source.height);
}

}  // namespace zv
