// The input operations reached through the public wrappers while a real screen is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/screen_open.h"
#include "gfx/core/screen.h"
#include "input/keys.h"
#include "runtime/random_timer.h"
#include "runtime/runtime.h"
#include "support/fake_driver.h"
#include "gfx/core/screen_access.h"

using namespace zv;

namespace {

// Records each pause that actually happens, so a test can tell when a sleep ended at once.
std::vector<int32_t> pauses;
void recording_pause(int32_t milliseconds) { pauses.push_back(milliseconds); }

class OpenScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    // The fake drivers go in before the mode set, so the screen opens on fake driver 0.
    test::install_fake_drivers(1);
    key_ring = KeyRing{};
    pauses.clear();
    set_sleep_function(recording_pause);
    ASSERT_EQ(screen_set_mode(13, 0, 1, 0, 0), 0);
    ASSERT_NE(current_screen, nullptr);
  }
  void TearDown() override {
    // The screen closes before the driver list is restored.
    screen_exit_handler();
    test::restore_driver_list();
    set_sleep_function(nullptr);
    key_ring = KeyRing{};
  }
};

std::string wrapper_key_string() {
  StringDescriptor* s = key_string();
  // Null data gives an empty string; the temporary is released only after copying.
  std::string bytes(s->data ? s->data : "", str_length(s));
  str_release_temp(s);
  return bytes;
}

}  // namespace

TEST_F(OpenScreenTest, WrappersReachTheKeyRingAndTheGraphicsSleep) {
  const int32_t locks_before = test::fake_state(0).locks;
  post_key(KEY_CLOSE);
  EXPECT_EQ(key_pending(), 1);
  // A pending key ends the sleep before any pause is taken.
  sleep(1000);
  EXPECT_TRUE(pauses.empty()) << "the fresh key ends the sleep at once";
  EXPECT_EQ(wrapper_key_string(), std::string("\xFF" "k"));
  EXPECT_EQ(key_pending(), 0);

  current_screen->key_state[56] = 1;
  // A set key-state byte reads back as -1.
  EXPECT_EQ(runtime.hooks.key_held(56), -1);

  int32_t x = 0, y = 0;
  test::fake_driver(0)->query_mouse = nullptr;
  // With no mouse query in the driver, get_mouse returns 1 and sets x to -1.
  EXPECT_EQ(get_mouse(&x, &y, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(x, -1);
  EXPECT_GT(test::fake_state(0).locks, locks_before) << "ring reads went through the driver's lock";
  EXPECT_EQ(test::fake_state(0).locks, test::fake_state(0).unlocks);
}

TEST_F(OpenScreenTest, ClosedScreenHandsKeysBackToTheConsole) {
  post_key('z');
  screen_exit_handler();
  ASSERT_EQ(current_screen, nullptr);
  // Closing the screen clears the key-string hook, but the ring keeps its key.
  EXPECT_EQ(runtime.hooks.key_string, nullptr);
  EXPECT_EQ(key_ring.codes[0], 'z') << "the ring outlives the screen";
}
