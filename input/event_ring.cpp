// The event ring of the open screen, guarded by its own lock (always taken after the
// screen lock, never before).
#include "input/event_ring.h"

#include <cstring>

#include "runtime/runtime.h"
#include "gfx/core/screen_access.h"

namespace zv {

namespace {

// Nothing to post into while no screen with a ring is open (for example during teardown).
GraphicsState* screen_with_ring() {
  GraphicsState* gs = current_screen;
  return gs && gs->event_ring ? gs : nullptr;
}

void lock_ring(GraphicsState* gs) {
  if (gs->event_lock) mutex_lock(gs->event_lock);
}

void unlock_ring(GraphicsState* gs) {
  if (gs->event_lock) mutex_unlock(gs->event_lock);
}

}  // namespace

void post_event(const InputEvent& event) {
  GraphicsState* gs = screen_with_ring();
  if (!gs) return;
  lock_ring(gs);
  int32_t tail = gs->event_tail & (EVENT_RING_SIZE - 1);
  std::memcpy(&gs->event_ring[tail], &event, sizeof event);
  gs->event_tail = (tail + 1) & (EVENT_RING_SIZE - 1);
  if (gs->event_tail == (gs->event_head & (EVENT_RING_SIZE - 1))) {
    gs->event_head = (gs->event_tail + 1) & (EVENT_RING_SIZE - 1);
  }
  unlock_ring(gs);
}

bool read_event(InputEvent* event) {
  GraphicsState* gs = screen_with_ring();
  if (!gs || !event) return false;
  lock_ring(gs);
  int32_t head = gs->event_head & (EVENT_RING_SIZE - 1);
  bool found = head != (gs->event_tail & (EVENT_RING_SIZE - 1));
  if (found) {
    std::memcpy(event, &gs->event_ring[head], sizeof *event);
    gs->event_head = (head + 1) & (EVENT_RING_SIZE - 1);
  }
  unlock_ring(gs);
  return found;
}

}  // namespace zv
