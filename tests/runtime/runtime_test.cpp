/*
 * Tests the shared runtime record: nesting of init and exit, the error number, context slots,
 * hooked wrappers, the text window used by view_print, locate and set_width, page limits, the
 * console mouse, mutexes, character strings, the vector level and console sleep. RuntimeTest saves
 * the hook table and zeroes it, so every wrapper falls to its console default unless a test fills
 * a hook. It also unsets the stored text-window bounds, reports 80 x 25 and clears the error, and
 * TearDown puts the hooks back and unsets the bounds again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/console/console_input.h"
#include "runtime/cpu.h"
#include "runtime/random_timer.h"
#include "runtime/runtime.h"

using namespace zv;

namespace {

// Saves the hook table and text-window bounds, and restores both.
class RuntimeTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_hooks_ = runtime.hooks;
    std::memset(&runtime.hooks, 0, sizeof runtime.hooks);
    // -1, -1 leaves the bounds unset, so they are derived from the reported size.
    view_store(-1, -1);
    set_width(80, 25);
    set_error(0);
  }
  void TearDown() override {
    runtime.hooks = saved_hooks_;
    view_store(-1, -1);
  }
  RuntimeHooks saved_hooks_{};
};

int32_t page_set_calls = 0;
// Counts dispatches, so a test can show that a refused call never reached the hook.
int32_t counting_page_set(int32_t, int32_t) { return ++page_set_calls; }

// Packs all three arguments into the result: 3, 1, 2 give 3012.
int32_t hooked_color(int32_t fg, int32_t bg, int32_t flags) { return fg * 1000 + bg * 10 + flags; }

}  // namespace

TEST_F(RuntimeTest, InitNestsAndOnlyTheOutermostCallsReset) {
  // The test program has already initialised the runtime once, so nesting starts at 1.
  ASSERT_EQ(runtime_nesting(), 1);
  runtime.hooks.set_color = hooked_color;
  runtime_init();
  EXPECT_EQ(runtime_nesting(), 2);
  EXPECT_EQ(runtime.hooks.set_color, hooked_color) << "a nested init must not zero the record";
  runtime_exit();
  EXPECT_EQ(runtime_nesting(), 1);
}

TEST_F(RuntimeTest, ErrorNumbersAreStoredAndReturned) {
  EXPECT_EQ(set_error(4), 4);
  EXPECT_EQ(get_error(), 4);
  EXPECT_EQ(set_error(0), 0);
  EXPECT_EQ(get_error(), 0);
}

TEST_F(RuntimeTest, ContextSlotsAreZeroFilledOnceAndBoundsChecked) {
  // Slot 2 with 64 bytes holds 16 int32 values, all zero; a second request returns the same block
  // with its 42 kept.
  auto* a = static_cast<int32_t*>(context_get(2, 64));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[15], 0);
  a[0] = 42;
  EXPECT_EQ(context_get(2, 64), a);
  // A negative slot, a slot at CONTEXT_SLOT_COUNT or a size of 0 gives null.
  EXPECT_EQ(context_get(-1, 4), nullptr);
  EXPECT_EQ(context_get(CONTEXT_SLOT_COUNT, 4), nullptr);
  EXPECT_EQ(context_get(3, 0), nullptr);
}

TEST_F(RuntimeTest, WrappersPreferAFilledHook) {
  EXPECT_EQ(set_color(3, 1, 0), 7) << "console default returns the old foreground 7";
  runtime.hooks.set_color = hooked_color;
  EXPECT_EQ(set_color(3, 1, 2), 3012);
}

TEST_F(RuntimeTest, WidthQueryLeavesTheTextWindowAlone) {
  view_print(5, 10, 0);
  // Width 0 only queries: the result is width + 65536 * rows, 80 + 65536 * 25, and the window 5 to
  // 10 stays.
  EXPECT_EQ(set_width(0, 0), 80 + 65536 * 25);
  int32_t top = 0, bottom = 0;
  view_bounds(&top, &bottom);
  EXPECT_EQ(top, 5);
  EXPECT_EQ(bottom, 10);
  // Setting a width returns 0 and resets the text window to the full rows 1 to 25.
  EXPECT_EQ(set_width(80, 0), 0);
  view_bounds(&top, &bottom);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 25);
  EXPECT_EQ(runtime.console_channel.line_width, 80);
}

TEST_F(RuntimeTest, LocateValidatesAgainstTheTextWindow) {
  view_print(5, 10, 0);
  EXPECT_EQ(locate(0, 0, -1), 0);
  int32_t result = 0;
  // Row 7, column 3 lies inside the window 5 to 10; the column is 1-based through get_column and
  // 0-based in output_column.
  EXPECT_EQ(locate(7, 3, -1, &result), 0);
  EXPECT_EQ(get_column(), 3);
  EXPECT_EQ(runtime.console_channel.output_column, 2);
  // Rows outside 5 to 10, and columns outside 1 to 80, are rejected with 1, and the error number
  // is set to 1.
  EXPECT_EQ(locate(4, 1, -1), 1) << "row above the text window";
  EXPECT_EQ(get_error(), 1);
  EXPECT_EQ(locate(11, 1, -1), 1) << "row below the text window";
  EXPECT_EQ(locate(-3, 1, -1), 1);
  EXPECT_EQ(locate(6, 81, -1), 1) << "column beyond the width";
  EXPECT_EQ(locate(6, -1, -1), 1);
  EXPECT_EQ(get_column(), 3) << "a rejected locate moves nothing";
}

TEST_F(RuntimeTest, ViewPrintRules) {
  // The result packs top + bottom * 65536, here 1 + 25 * 65536 for the whole screen.
  EXPECT_EQ(view_print(-1, -1, 1), 1 + 25 * 65536);
  locate(3, 4, -1);
  // 0, 0 resets to the full screen and also moves the cursor to column 1, row 1.
  EXPECT_EQ(view_print(0, 0, 1), 1 + 25 * 65536);
  int32_t column = 0, row = 0;
  get_cursor(&column, &row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(view_print(10, 5, 1), 0) << "bottom above top";
  EXPECT_EQ(view_print(1, 26, 1), 0) << "beyond the rows";
  // Refused windows leave the full screen in place; view_top and view_bottom are 0-based, so 1 to
  // 25 reads as 0 to 24.
  EXPECT_EQ(view_top(), 0);
  EXPECT_EQ(view_bottom(), 24);
}

TEST_F(RuntimeTest, UnsetBoundsComeFromTheReportedSize) {
  view_store(-1, -1);
  set_width(80, 43);
  view_store(-1, -1);
  // With the bounds unset, the bottom comes from the reported 43 rows: 42, 0-based.
  EXPECT_EQ(view_bottom(), 42);
  EXPECT_EQ(view_top(), 0);
}

TEST_F(RuntimeTest, PageSetRefusesPagesAboveFourWithoutDispatching) {
  runtime.hooks.page_set = counting_page_set;
  page_set_calls = 0;
  // Either page above 4 returns -1 before the hook is reached.
  EXPECT_EQ(page_set(5, -1), -1);
  EXPECT_EQ(page_set(0, 5), -1);
  EXPECT_EQ(page_set_calls, 0);
  // Page 4 is accepted and dispatched; the hook's first count, 1, comes back.
  EXPECT_EQ(page_set(4, 4), 1);
}

TEST_F(RuntimeTest, ConsoleMouseIsUnavailable) {
  int32_t x = 0, y = 0, wheel = 0;
  // The console reports no mouse: 1 is returned and each position and the wheel are -1.
  EXPECT_EQ(get_mouse(&x, &y, &wheel, nullptr, nullptr), 1);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(wheel, -1);
  EXPECT_EQ(set_mouse(1, 1, 1, 1), 1);
}

TEST(RuntimeMutex, NullIsIgnoredAndALockCanBeTakenAgainAfterRelease) {
  // Null handles are accepted by lock, unlock and destroy.
  mutex_lock(nullptr);
  mutex_unlock(nullptr);
  mutex_destroy(nullptr);
  Mutex* m = mutex_create();
  ASSERT_NE(m, nullptr);
  mutex_lock(m);
  mutex_unlock(m);
  mutex_lock(m);
  mutex_unlock(m);
  mutex_destroy(m);
}

TEST(RuntimeCharString, BuildsFromLowBytes) {
  // Only each value's low byte is kept: 0x1FF gives 0xFF, and 0x48 gives 'H'.
  StringDescriptor* s = char_string(2, 0x1FF, 0x48);
  ASSERT_EQ(str_length(s), 2);
  EXPECT_EQ(static_cast<uint8_t>(s->data[0]), 0xFF);
  EXPECT_EQ(s->data[1], 'H');
  str_release_temp(s);
  // A zero or negative count returns the shared empty string, not a new one.
  EXPECT_EQ(char_string(0), &runtime.empty_string);
  EXPECT_EQ(char_string(-4), &runtime.empty_string);
}

TEST(RuntimeCpu, SimdLevelCanBeForcedDownButNotUp) {
  force_simd_level(SIMD_NONE);
  EXPECT_EQ(simd_level(), SIMD_NONE);
  // AVX2 is asked for but only reached if the CPU has it, so the level is read back before the
  // force is lifted.
  force_simd_level(SIMD_AVX2);
  SimdLevel forced = simd_level();
  force_simd_level(-1);
  EXPECT_LE(forced, SIMD_AVX2);
#if defined(__x86_64__)
  EXPECT_TRUE(cpu_features() & CPU_MMX);
  // Every x86-64 CPU has SSE2, so the detected level is at least that.
  EXPECT_GE(forced, SIMD_SSE2);
#endif
}

namespace {
std::vector<int32_t> slept;
void record_sleep(int32_t ms) { slept.push_back(ms); }
}  // namespace

TEST(RuntimeConsoleSleep, LongPausesGoInFiftyMillisecondSteps) {
  set_sleep_function(record_sleep);
  slept.clear();
  // Pauses up to 99 ms pass in one call; 120 splits into 50, 50 and 20.
  console_sleep(99);
  EXPECT_EQ(slept, (std::vector<int32_t>{99}));
  slept.clear();
  console_sleep(120);
  EXPECT_EQ(slept, (std::vector<int32_t>{50, 50, 20}));
  slept.clear();
  // Zero and negative pauses never call the sleep function.
  console_sleep(-2);
  console_sleep(0);
  EXPECT_TRUE(slept.empty());
  set_sleep_function(nullptr);
}
