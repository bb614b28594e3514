/*
 * Stands in for the host's window system. Every hook in fake_window_system reads or records a
 * field of the one global world, so a test can set the cursor, the client and frame rectangles and
 * the held keys, then read back what the host asked for. reset_host clears world, window_host and
 * host_state together, installs the fake and empties the key queue, so it belongs at the start of
 * each test. FakeScreen installs a small graphics state as current_screen, and the drain helpers
 * empty the event and key queues into vectors.
 */
#include "fake_window_system.h"

#include <cstring>

#include "display/host/window_host.h"
#include "input/keys.h"
#include "runtime/runtime.h"
#include "gfx/core/screen_access.h"

namespace zv::test {

FakeWindowWorld world;

namespace {

// Only the address matters: fake_window hands it out as the window handle, so every host call
// receives the same pointer.
int window_token;

int32_t os_version() { return world.os_version; }
int32_t screensaver_active() { return world.screensaver_active; }
void set_screensaver_active(int32_t active) { world.screensaver_active = active; }
void register_class(WindowHost* host) {
  ++world.registered_classes;
  world.class_name = host->class_name;
}
void unregister_class(WindowHost*) { --world.registered_classes; }
// The cursor is tested in screen coordinates against the client rectangle, so moving
// world.cursor_x or world.client decides whether the pointer counts as inside.
bool pointer_in_client(void*) { return rect_contains(world.client, world.cursor_x, world.cursor_y); }
void track_pointer_leave(void*) {
  ++world.track_requests;
  world.leave_tracked = true;
}
void cancel_pointer_leave(void*) { world.leave_tracked = false; }
void set_cursor_pos(int32_t x, int32_t y) {
  world.set_cursor_x = x;
  world.set_cursor_y = y;
}
void show_cursor(void*) { ++world.show_cursor_calls; }
// A null rectangle lifts the clip but leaves clip_rect holding the last rectangle given.
void clip_cursor(const ScreenRect* rect) {
  world.clipped = rect != nullptr;
  if (rect) world.clip_rect = *rect;
}
bool client_rect_on_screen(void*, ScreenRect* rect) {
  *rect = world.client;
  return true;
}
// Offsets by the client's top-left corner: client point (5, 7) with the client at (100, 50)
// becomes (105, 57).
void client_to_screen(void*, int32_t* x, int32_t* y) {
  *x += world.client.left;
  *y += world.client.top;
}
bool window_rect(void*, ScreenRect* rect) {
  *rect = world.frame;
  return true;
}
void set_window_text(void*, const char* text) { world.window_text = text; }
void move_window(void*, int32_t x, int32_t y) {
  ++world.moves;
  world.moved_x = x;
  world.moved_y = y;
}
void capture_mouse(void*) { world.captured = true; }
void release_capture() { world.captured = false; }
bool has_capture(void*) { return world.captured; }
void held_keys(uint8_t key_state[128]) { std::memcpy(key_state, world.held_keys, 128); }

}  // namespace

// Both monitor lookups are left null, so the host must cope without monitor information here.
const WindowSystem fake_window_system{
    .os_version = os_version,
    .monitor_from_cursor = nullptr,
    .monitor_from_window = nullptr,
    .screensaver_active = screensaver_active,
    .set_screensaver_active = set_screensaver_active,
    .register_class = register_class,
    .unregister_class = unregister_class,
    .pointer_in_client = pointer_in_client,
    .track_pointer_leave = track_pointer_leave,
    .cancel_pointer_leave = cancel_pointer_leave,
    .set_cursor_pos = set_cursor_pos,
    .client_to_screen = client_to_screen,
    .show_cursor = show_cursor,
    .clip_cursor = clip_cursor,
    .client_rect_on_screen = client_rect_on_screen,
    .capture_mouse = capture_mouse,
    .release_capture = release_capture,
    .has_capture = has_capture,
    .window_rect = window_rect,
    .set_window_text = set_window_text,
    .move_window = move_window,
    .held_keys = held_keys,
};

void* fake_window() { return &window_token; }

FakeScreen::FakeScreen(int32_t width, int32_t height) {
  gs.width = width;
  gs.height = height;
  gs.scanline_size = 1;
  gs.dirty = dirty;
  gs.key_state = key_state;
  gs.event_ring = ring;
  // The event lock is created here and destroyed in the destructor, after current_screen is
  // cleared.
  gs.event_lock = mutex_create();
  current_screen = &gs;
}

FakeScreen::~FakeScreen() {
  current_screen = nullptr;
  mutex_destroy(gs.event_lock);
}

// Each of the three globals is replaced whole, so state from an earlier test cannot leak through.
void reset_host(int32_t os_version) {
  window_host = WindowHost{};
  host_state = HostState{};
  world = FakeWindowWorld{};
  world.os_version = os_version;
  set_window_system(&fake_window_system);
  window_host.window = fake_window();
  window_host.os_version = os_version;
  window_host.active = 1;
  window_host.width = 640;
  window_host.height = 400;
  host_state.cursor_visible = 1;
  host_state.last_cursor_x = LAST_CURSOR_NONE;
  // Empties keys left over from an earlier test so that each test's key checks start from nothing.
  drain_keys();
}

std::vector<InputEvent> drain_events() {
  std::vector<InputEvent> events;
  InputEvent e;
  while (read_event(&e)) events.push_back(e);
  return events;
}

std::vector<int32_t> drain_keys() {
  std::vector<int32_t> keys;
  while (int32_t k = get_key()) keys.push_back(k);
  return keys;
}

}  // namespace zv::test
