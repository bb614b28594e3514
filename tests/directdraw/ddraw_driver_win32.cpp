// The DirectX driver's Windows binding against component objects of our own: the
// mode search and the centred picture, the flags it refuses, the conversion from the
// pixel format, lost surfaces and the rebuild after a mode change, the keyboard, the
// vertical-blank handshake, list_modes, and that every object is released.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "directdraw/fake_ddraw.h"
#include "display/blit/blit.h"
#include "display/directdraw/ddraw_driver.h"
#include "display/directdraw/ddraw_rules.h"
#include "display/host/window_host.h"
#include "platform/memory.h"
#include "gfx/core/screen_access.h"

namespace zv {
namespace {

using test::ddraw_world;
using test::FakeMode;

struct Screen {
  GraphicsState gs{};
  std::vector<uint8_t> page;
  std::vector<uint8_t> dirty;
  uint8_t key_state[128] = {};
  uint32_t device_palette[256] = {};
  Screen(int32_t width, int32_t height, int32_t depth) {
    gs.width = width;
    gs.height = height;
    gs.depth = depth;
    gs.bytes_per_pixel = depth == 8 ? 1 : depth == 16 ? 2 : 4;
    gs.pitch = gs.bytes_per_pixel * width;
    gs.scanline_size = 1;
    page.assign(static_cast<size_t>(gs.pitch) * height, 0);
    dirty.assign(static_cast<size_t>(height), 1);
    gs.visible_buffer = page.data();
    gs.dirty = dirty.data();
    gs.key_state = key_state;
    gs.device_palette = device_palette;
    current_screen = &gs;
  }
  ~Screen() { current_screen = nullptr; }
};

// What the fake objects saw, for failure messages.
std::string seen() {
  std::string text;
  for (const std::string& entry : ddraw_world.log) text += entry + "; ";
  return text;
}

class DdrawDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    ddraw_world.clear();
    ddraw_replace_libraries(&test::fake_ddraw_functions);
  }
  void TearDown() override {
    close();
    EXPECT_EQ(ddraw_world.live_objects, 0) << "component objects left unreleased";
    ddraw_replace_libraries(nullptr);
  }
  // Closes, and waits for the window thread's own close: without a window manager wine
  // gives a destroyed window a second to be withdrawn, longer than the closer waits.
  static void close() {
    ddraw_driver.close_display();
    for (int32_t waited = 0; waited < 5000 && window_host.window; waited += 10) Sleep(10);
  }
  // Waits until the window thread has done `cycles` more updates (locks of a surface).
  static void wait_updates(int32_t cycles) {
    auto locks = [] {
      host_lock();
      int32_t n = ddraw_world.count("lock primary") + ddraw_world.count("lock back");
      host_unlock();
      return n;
    };
    const int32_t target = locks() + cycles;
    for (int32_t waited = 0; waited < 3000 && locks() < target; waited += 5) Sleep(5);
  }
};

TEST_F(DdrawDriver, FullScreenTakesTheFirstModeOfTheSearchAndCentresThePicture) {
  Screen screen(640, 400, 32);
  for (int32_t y = 0; y < 400; ++y) std::memset(&screen.page[static_cast<size_t>(y) * screen.gs.pitch], 0x11, 4);
  ddraw_world.accepted_modes = {{640, 480, 24, 0, 0}};
  ddraw_world.screen_width = 640;
  ddraw_world.screen_height = 480;
  ASSERT_EQ(ddraw_driver.open_display("t", 640, 400, 32, 0, SCREEN_FULLSCREEN), 0) << seen();
  const std::vector<FakeMode> expected = {
      {640, 400, 32, 0, 0}, {640, 400, 24, 0, 0}, {640, 480, 32, 0, 0}, {640, 480, 24, 0, 0}};
  EXPECT_EQ(ddraw_world.mode_requests, expected);
  EXPECT_EQ(screen.gs.refresh_rate, 72);  // the monitor frequency
  wait_updates(1);
  host_lock();
  const std::vector<uint8_t> pixels = ddraw_world.primary_pixels;
  const int32_t pitch = ddraw_world.primary_pitch;
  EXPECT_EQ(ddraw_world.count("create back"), 0);  // full screen converts into the primary surface
  EXPECT_EQ(screen.dirty[0], 0);                    // shown rows are no longer dirty
  host_unlock();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(pitch) * 480);
  EXPECT_EQ(pixels[static_cast<size_t>(pitch) * 39], 0);        // row 39: above the picture
  EXPECT_EQ(pixels[static_cast<size_t>(pitch) * 40], 0x11);     // row 40: the picture's first row
  EXPECT_EQ(pixels[static_cast<size_t>(pitch) * 439], 0x11);    // its last
  EXPECT_EQ(pixels[static_cast<size_t>(pitch) * 440], 0);
  // Where the display has a second monitor it is dark while the picture is up (the
  // two-monitor end-to-end run shows it), and no cover outlives the screen.
  if (GetSystemMetrics(SM_CMONITORS) > 1) {
    HWND cover = FindWindowA("zvgfxcover", nullptr);
    ASSERT_NE(cover, nullptr);
    RECT r{};
    GetWindowRect(cover, &r);
    EXPECT_GE(r.left, 1024);
  }
  close();
  EXPECT_EQ(FindWindowA("zvgfxcover", nullptr), nullptr);
  EXPECT_EQ(ddraw_world.colour_fills, 1);  // the screen is cleared before the mode goes back
  EXPECT_EQ(ddraw_world.restore_display_modes, 1);
  EXPECT_EQ(window_host.window, nullptr);
}

TEST_F(DdrawDriver, Vga320x200x8IsAskedForWithTheStandardModeFlag) {
  Screen screen(320, 200, 8);
  ddraw_world.accepted_modes = {{320, 240, 8, 0, 0}};
  ddraw_world.surface_bits = 8;
  ASSERT_EQ(ddraw_driver.open_display("t", 320, 200, 8, 0, SCREEN_FULLSCREEN), 0) << seen();
  ASSERT_GE(ddraw_world.mode_requests.size(), 2u);
  EXPECT_EQ(ddraw_world.mode_requests[0], (FakeMode{320, 200, 8, 0, 1}));
  EXPECT_EQ(ddraw_world.mode_requests[1], (FakeMode{320, 240, 8, 0, 0}));
  EXPECT_EQ(window_host.blit, choose_blitter(8, 0));
  host_set_palette_entry(3, 255, 0, 0);
  wait_updates(2);
  host_lock();
  EXPECT_EQ(ddraw_world.count("palette"), 1);  // a changed palette goes to the palette object once
  host_unlock();
}

TEST_F(DdrawDriver, NoModeUpTo1024RowsFailsTheOpenAndReleasesEverything) {
  Screen screen(640, 400, 32);
  ASSERT_EQ(ddraw_driver.open_display("t", 640, 400, 32, 0, SCREEN_FULLSCREEN), -1);
  ASSERT_EQ(ddraw_world.mode_requests.size(), 10u) << seen();  // 400, 480, 600, 768, 1024 rows at 32 and 24 bits
  EXPECT_EQ(ddraw_world.mode_requests.back(), (FakeMode{640, 1024, 24, 0, 0}));
  close();
  EXPECT_EQ(ddraw_world.live_objects, 0);
  EXPECT_EQ(window_host.window, nullptr);
}

TEST_F(DdrawDriver, OpenGlAndShapedWindowsAreRefusedBeforeAnythingIsMade) {
  Screen screen(640, 400, 32);
  EXPECT_EQ(ddraw_driver.open_display("t", 640, 400, 32, 0, SCREEN_OPENGL), -1);
  EXPECT_EQ(ddraw_driver.open_display("t", 640, 400, 32, 0, SCREEN_SHAPED_WINDOW | SCREEN_NO_FRAME), -1);
  EXPECT_EQ(ddraw_world.direct_draw_creates, 0);
}

TEST_F(DdrawDriver, WindowConvertsIntoTheBackSurfaceAndCopiesItToTheWindow) {
  Screen screen(640, 400, 32);
  ASSERT_EQ(ddraw_driver.open_display("t", 640, 400, 32, 0, 0), 0) << seen();
  wait_updates(2);
  host_lock();
  EXPECT_TRUE(ddraw_world.mode_requests.empty());
  EXPECT_EQ(ddraw_world.count("normal"), 1);
  EXPECT_EQ(ddraw_world.count("create back"), 1);
  EXPECT_GE(ddraw_world.count("lock back"), 2);
  EXPECT_GE(ddraw_world.count("blt back to primary"), 2);
  EXPECT_EQ(ddraw_world.count("lock primary"), 0);
  host_unlock();
}

TEST_F(DdrawDriver, FifteenBitAndRedLowFormatsChooseTheirConversions) {
  struct Case {
    uint32_t bits, red, green, blue;
    int32_t type, red_low;
  };
  const Case cases[] = {{16, 0x7C00, 0x3E0, 0x1F, 15, 0},
                        {16, 0x1F, 0x7E0, 0xF800, 16, 1},
                        {32, 0xFF, 0xFF00, 0xFF0000, 32, 1},
                        {24, 0xFF0000, 0xFF00, 0xFF, 24, 0}};
  for (const Case& c : cases) {
    Screen screen(640, 400, 32);
    ddraw_world.surface_bits = c.bits;
    ddraw_world.red_mask = c.red;
    ddraw_world.green_mask = c.green;
    ddraw_world.blue_mask = c.blue;
    ASSERT_EQ(ddraw_driver.open_display("t", 640, 400, 32, 0, 0), 0) << c.bits << seen();
    BlitFunction chosen = window_host.blit;
    close();
    EXPECT_EQ(chosen, choose_blitter(c.type, c.red_low)) << c.bits << " bits, red mask " << c.red;
  }
}

TEST_F(DdrawDriver, LostSurfacesAreRestoredBeforeTheyAreLocked) {
  Screen screen(640, 400, 32);
  ASSERT_EQ(ddraw_driver.open_display("t", 640, 400, 32, 0, 0), 0) << seen();
  wait_updates(1);
  host_lock();
  ddraw_world.log.clear();
  ddraw_world.lost_reports = 1;
  host_unlock();
  wait_updates(1);
  host_lock();
  std::vector<std::string> log = ddraw_world.log;
  host_unlock();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "restore back");
  EXPECT_EQ(log[1], "restore primary");
  EXPECT_EQ(log[2], "lock back");
}

TEST_F(DdrawDriver, AModeChangedUnderTheDriverRebuildsItUntilItOpensAgain) {
  Screen screen(640, 400, 32);
  ASSERT_EQ(ddraw_driver.open_display("t", 640, 400, 32, 0, 0), 0) << seen();
  wait_updates(1);
  host_lock();
  const int32_t objects = ddraw_world.live_objects;
  ddraw_world.log.clear();
  ddraw_world.lost_reports = 1;
  ddraw_world.primary_restores = {DDRAW_WRONG_MODE};
  ddraw_world.create_surface_failures = 1;  // the first re-open fails: one pause of 300 ms
  host_unlock();
  const DWORD start = GetTickCount();
  wait_updates(1);
  const DWORD took = GetTickCount() - start;
  host_lock();
  EXPECT_EQ(ddraw_world.direct_draw_creates, 3);  // the first open, a failed and a good re-open
  EXPECT_EQ(ddraw_world.count("create surface refused"), 1);
  EXPECT_EQ(ddraw_world.live_objects, objects);  // the old and the failed objects are gone
  EXPECT_NE(window_host.window, nullptr);
  host_unlock();
  EXPECT_GE(took, 250u);
}

TEST_F(DdrawDriver, KeyboardStateFoldsExtendedKeysAndSurvivesLostInput) {
  Screen screen(640, 400, 32);
  ddraw_world.keys[0x9C] = 0x80;  // keypad Enter
  ASSERT_EQ(ddraw_driver.open_display("t", 640, 400, 32, 0, 0), 0) << seen();
  // Activation messages clear the held keys while the new window settles; wait until
  // the key has been seen held for a few updates in a row.
  auto held = [&] {
    host_lock();
    bool down = screen.key_state[0x1C] == 1;
    host_unlock();
    return down;
  };
  for (int32_t in_a_row = 0, cycles = 0; in_a_row < 3 && cycles < 200; ++cycles) {
    wait_updates(1);
    in_a_row = held() ? in_a_row + 1 : 0;
  }
  ASSERT_TRUE(held());
  host_lock();
  EXPECT_EQ(ddraw_world.count("keyboard format"), 1);
  const int32_t acquires = ddraw_world.acquires;
  ddraw_world.keys[0x9C] = 0;
  ddraw_world.device_state_results = {DDRAW_INPUT_LOST, DDRAW_NOT_ACQUIRED};
  host_unlock();
  wait_updates(1);
  EXPECT_TRUE(held());  // unchanged while the device is away
  wait_updates(2);
  host_lock();
  EXPECT_EQ(ddraw_world.acquires, acquires + 2);
  EXPECT_EQ(screen.key_state[0x1C], 0);
  host_unlock();
}

TEST_F(DdrawDriver, VerticalBlankWaitsOnTheDirectDrawObject) {
  Screen screen(640, 400, 32);
  ASSERT_EQ(ddraw_driver.open_display("t", 640, 400, 32, 0, 0), 0) << seen();
  ddraw_driver.wait_vblank();
  ddraw_driver.wait_vblank();
  EXPECT_EQ(ddraw_world.vertical_blank_waits, 2);
}

TEST_F(DdrawDriver, ListModesCountsSixteenBitsWithGreenMask3E0AsFifteen) {
  ddraw_world.enumerated = {{640, 480, 16, 0, 0x3E0}, {800, 600, 16, 0, 0x7E0}, {1024, 768, 32, 0, 0xFF00}};
  int32_t count = -1;
  uint32_t* modes = ddraw_driver.list_modes(15, &count);  // no display open: an object of its own
  ASSERT_EQ(count, 1);
  EXPECT_EQ(modes[0], (640u << 16) | 480u);
  std::free(modes);
  modes = ddraw_driver.list_modes(16, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(modes[0], (800u << 16) | 600u);
  std::free(modes);
  modes = ddraw_driver.list_modes(8, &count);
  EXPECT_EQ(count, 0);
  std::free(modes);
  // An enumeration that fails part way gives no list and no count, nor does a mode
  // the list has no memory for.
  ddraw_world.enumeration_result = static_cast<uint32_t>(E_FAIL);
  count = -1;
  EXPECT_EQ(ddraw_driver.list_modes(15, &count), nullptr);
  EXPECT_EQ(count, 0);
  ddraw_world.enumeration_result = 0;
  platform::fail_allocation(1);
  count = -1;
  EXPECT_EQ(ddraw_driver.list_modes(15, &count), nullptr);
  EXPECT_EQ(count, 0);
  platform::fail_allocation(0);
  EXPECT_EQ(ddraw_world.live_objects, 0);
}

}  // namespace
}  // namespace zv
