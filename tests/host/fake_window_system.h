// A window system in memory: records what the host asked of it and answers from fields
// the tests set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/host/window_system.h"
#include "gfx/core/graphics_state.h"
#include "input/event_ring.h"

namespace zv::test {

struct FakeWindowWorld {
  int32_t os_version = 0x0A00;
  int32_t cursor_x = 150;  // screen coordinates
  int32_t cursor_y = 150;
  ScreenRect client{100, 100, 740, 500};  // client area on screen
  ScreenRect frame{92, 70, 748, 508};
  int32_t screensaver_active = 1;
  bool captured = false;
  bool clipped = false;
  ScreenRect clip_rect{};
  int32_t show_cursor_calls = 0;
  int32_t track_requests = 0;
  bool leave_tracked = false;  // the host waits for the pointer to leave
  int32_t moves = 0;
  int32_t moved_x = 0;
  int32_t moved_y = 0;
  int32_t set_cursor_x = -1;
  int32_t set_cursor_y = -1;
  std::string window_text;
  int32_t registered_classes = 0;
  std::string class_name;
  uint8_t held_keys[128] = {};
};

extern FakeWindowWorld world;
extern const WindowSystem fake_window_system;
// The fake window handle the tests pass to the procedure.
void* fake_window();

// A screen record with the host's buffers, installed as the current screen.
struct FakeScreen {
  GraphicsState gs{};
  InputEvent ring[EVENT_RING_SIZE]{};
  uint8_t dirty[800]{};
  uint8_t key_state[128]{};
  explicit FakeScreen(int32_t width = 640, int32_t height = 400);
  ~FakeScreen();
};

// Clears the host record and state, the world and the key ring; installs the fake system.
void reset_host(int32_t os_version = 0x0A00);
std::vector<InputEvent> drain_events();
std::vector<int32_t> drain_keys();

}  // namespace zv::test
