// Threads, locks, semaphores and events in a page, which runs the program on one thread:
// no thread can be started, a lock only counts, and a wait can be ended only by what the
// page does while the waiter sleeps.
#include "platform/memory.h"
#include "platform/platform.h"

namespace zv::platform {

struct Thread {};

Thread* thread_start(void (*)(void*), void*, bool) { return nullptr; }
void thread_join(Thread*) {}

struct RecursiveLock {
  int32_t depth;
};

RecursiveLock* recursive_lock_create() { return mem_new<RecursiveLock>(); }
void recursive_lock_destroy(RecursiveLock* lock) { delete lock; }
void recursive_lock_enter(RecursiveLock* lock) {
  if (lock) ++lock->depth;
}
void recursive_lock_leave(RecursiveLock* lock) {
  if (lock && lock->depth > 0) --lock->depth;
}

struct Semaphore {
  int32_t count;
};

Semaphore* semaphore_create(int32_t initial) {
  auto* semaphore = mem_new<Semaphore>();
  if (semaphore) semaphore->count = initial > 0 ? 1 : 0;
  return semaphore;
}
void semaphore_destroy(Semaphore* semaphore) { delete semaphore; }
// With one thread nobody else could post: a taken semaphore is passed through rather
// than waited on for ever.
void semaphore_wait(Semaphore* semaphore) {
  if (semaphore) semaphore->count = 0;
}
void semaphore_post(Semaphore* semaphore) {
  if (semaphore) semaphore->count = 1;
}

struct Event {
  bool set;
};

Event* event_create() { return mem_new<Event>(); }
void event_destroy(Event* event) { delete event; }
void event_set(Event* event) {
  if (event) event->set = true;
}

// Sleeps in short steps while the page may set the event; waiting for ever cannot end
// on one thread and counts as a time-out.
bool event_wait(Event* event, int32_t timeout_ms) {
  if (!event) return false;
  constexpr int32_t STEP_MS = 10;
  for (int32_t waited = 0; !event->set && timeout_ms >= 0 && waited < timeout_ms; waited += STEP_MS)
    sleep_ms(STEP_MS);
  const bool was_set = event->set;
  event->set = false;
  return was_set;
}

}  // namespace zv::platform
