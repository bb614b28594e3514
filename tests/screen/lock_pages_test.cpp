/*
 * Tests the screen lock and dirty rows, page selection and copying, text cells, the window title,
 * and that a mode set writes page bytes only while the driver's lock is held. LockTest opens mode
 * 13 with three pages on the fake driver, clears the dirty flags of all 200 rows and zeroes the
 * lock counters, so each test counts only its own calls. A watch function on the fake sees each
 * driver call by name, which lets the later tests check page hashes and lock bits at the moment of
 * each lock and unlock.
 */
#include <cstring>

#include "display/screen_open.h"
#include "gfx/core/auto_lock.h"
#include "gfx/core/pixel_ops.h"
#include "runtime/strings.h"
#include "screen_fixture.h"
#include "gfx/core/screen_access.h"

using namespace zv;
using test::fake_state;

namespace {

// Counts rows whose dirty flag is non-zero over the state's height.
int dirty_rows(const GraphicsState* g) {
  int n = 0;
  for (int y = 0; y < g->height; ++y) n += g->dirty[y] != 0;
  return n;
}

class LockTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_EQ(screen_set_mode(13, 0, 3, 0, 0), 0);
    std::memset(gs()->dirty, 0, 200);
    fake_state(0).locks = fake_state(0).unlocks = 0;
  }
};

}  // namespace

TEST_F(LockTest, LocksDoNotNest) {
  screen_lock();
  screen_lock();
  // The second lock does not reach the driver.
  EXPECT_EQ(fake_state(0).locks, 1);
  EXPECT_TRUE(gs()->flags & GS_LOCKED);
  screen_unlock(-1, -1);
  EXPECT_EQ(fake_state(0).unlocks, 1);
  EXPECT_FALSE(gs()->flags & (GS_LOCKED | GS_AUTO_LOCKED));
  // A second unlock without a lock is a no-op and makes no driver call.
  screen_unlock(-1, -1);
  EXPECT_EQ(fake_state(0).unlocks, 1);
}

TEST_F(LockTest, UnlockMarksOnlyARangeInsideTheScreen) {
  // Rows 10 to 5 run backwards, and row 200 is past the last row, 199, so neither range marks
  // anything.
  screen_unlock(10, 5);
  EXPECT_EQ(dirty_rows(gs()), 0);
  screen_unlock(0, 200);
  EXPECT_EQ(dirty_rows(gs()), 0);
  // Rows 3 to 7 inclusive mark 5 rows; -1, -1 marks all 200.
  screen_unlock(3, 7);
  EXPECT_EQ(dirty_rows(gs()), 5);
  EXPECT_EQ(gs()->dirty[3], 1);
  EXPECT_EQ(gs()->dirty[8], 0);
  screen_unlock(-1, -1);
  EXPECT_EQ(dirty_rows(gs()), 200);
}

TEST_F(LockTest, UnlockMarksNothingWhileDrawingToAHiddenPage) {
  // Work page 1 while page 0 is shown: writes go to a hidden page, so nothing needs redrawing.
  screen_set_pages(1, -1);
  std::memset(gs()->dirty, 0, 200);
  screen_unlock(-1, -1);
  EXPECT_EQ(dirty_rows(gs()), 0);
}

TEST_F(LockTest, AutoLockLeavesAnApplicationLockAlone) {
  auto_lock(gs());
  auto_unlock(gs());
  EXPECT_EQ(fake_state(0).locks, 1);
  EXPECT_EQ(fake_state(0).unlocks, 1);
  screen_lock();
  auto_lock(gs());
  // While the application holds the lock, the automatic pair neither locks nor unlocks the driver
  // again, and the lock stays.
  auto_unlock(gs());
  EXPECT_EQ(fake_state(0).locks, 2);
  EXPECT_EQ(fake_state(0).unlocks, 1);
  EXPECT_TRUE(gs()->flags & GS_LOCKED);
}

TEST_F(LockTest, PageSelectionReportsAndMarks) {
  // Showing page 2 marks every row for redraw and takes the driver lock once.
  EXPECT_EQ(screen_set_pages(1, 2), 0);
  EXPECT_EQ(gs()->visible_page, 2);
  EXPECT_EQ(gs()->visible_buffer, gs()->pages[2]);
  EXPECT_EQ(dirty_rows(gs()), 200);
  EXPECT_EQ(fake_state(0).locks, 1);
  // The result packs the previous work page with the previous visible page shifted up 8 bits, 1 |
  // 2 << 8; -1, -1 then puts both pages back to 0.
  EXPECT_EQ(screen_set_pages(-1, -1), 1 | 2 << 8);
  EXPECT_EQ(gs()->visible_page, 0);
  EXPECT_EQ(screen_set_pages(7, 1), 0);  // work page 7 does not exist: ignored
  // Page 7 was ignored, so the previous pages read 0 and 1; a visible page of -5 still lets work
  // page 2 take effect.
  EXPECT_EQ(screen_set_pages(2, -5), 0 | 1 << 8);
  EXPECT_EQ(get_draw_context()->work_page, 2);
  EXPECT_EQ(get_draw_context()->rows[0], gs()->pages[2]);
}

TEST_F(LockTest, PageCopyCopiesPixelsAndText) {
  screen_set_pages(1, 0);
  std::memset(gs()->pages[1], 0x5A, 320 * 200);
  gs()->char_pages[1][0].character = 'A';
  std::memset(gs()->dirty, 0, 200);
  // -1, -1 copies the work page 1 onto the visible page 0, pixels and text cells alike, marks
  // every row and leaves no lock bit set.
  EXPECT_EQ(screen_copy_page(-1, -1), 0);
  EXPECT_EQ(gs()->pages[0][320 * 199 + 319], 0x5A);
  EXPECT_EQ(gs()->char_pages[0][0].character, 'A');
  EXPECT_EQ(dirty_rows(gs()), 200);
  EXPECT_FALSE(gs()->flags & (GS_LOCKED | GS_AUTO_LOCKED));
  // Page 3 does not exist with three pages, as either source or destination; copying a page onto
  // itself succeeds.
  EXPECT_EQ(screen_copy_page(3, 0), 1);
  EXPECT_EQ(screen_copy_page(0, 3), 1);
  EXPECT_EQ(screen_copy_page(1, 1), 0);
}

TEST_F(LockTest, PageCopyPresentsOnABackEndWithoutThread) {
  // Without a window thread the copy itself presents the frame and pumps events once.
  test::give_present_frame(0);
  EXPECT_EQ(screen_copy_page(-1, -1), 0);
  EXPECT_EQ(fake_state(0).presents, 1);
  EXPECT_EQ(fake_state(0).pumps, 1);
}

TEST_F(LockTest, CharCellsAreFilledInsideThePageOnly) {
  const CharCell* page = gs()->char_pages[0];
  EXPECT_EQ(page[0].character, 32u);  // the work page starts blank
  EXPECT_EQ(page[0].foreground, 15u);
  EXPECT_EQ(gs()->char_pages[1][0].character, 0u);
  // Mode 13 has 40 x 25 cells; the fill from column 38, row 23 is cut at the last cell, column 39,
  // row 24.
  fill_char_cells(38, 23, 100, 100, 0, 'x', 1, 2);
  EXPECT_EQ(page[23 * 40 + 38].character, static_cast<uint32_t>('x'));
  EXPECT_EQ(page[24 * 40 + 39].background, 2u);
  EXPECT_EQ(page[23 * 40 + 37].character, 32u);
  // A negative origin is clipped to the page, so the 1 x 1 fill lands on cell 0.
  fill_char_cells(-5, -5, 1, 1, 0, 'y', 1, 2);
  EXPECT_EQ(page[0].character, static_cast<uint32_t>('y'));
  // Page 3 and page -1 are ignored without writing.
  fill_char_cells(0, 0, 40, 25, 3, 'z', 0, 0);   // no page 3
  fill_char_cells(0, 0, 40, 25, -1, 'z', 0, 0);
}

TEST(WindowTitle, DefaultIsTheFileNameWithoutItsExtension) {
  char title[128];
  // The directory is removed with either separator, and only the last extension goes.
  title_from_module_path("c:\\dir\\saver.old.scr", title, sizeof title);
  EXPECT_STREQ(title, "saver.old");
  title_from_module_path("/usr/bin/morv", title, sizeof title);
  EXPECT_STREQ(title, "morv");
  std::string long_name(300, 'a');
  // The title is cut to 127 characters to fit the 128-byte buffer with its terminator.
  title_from_module_path(long_name.c_str(), title, sizeof title);
  EXPECT_EQ(std::strlen(title), 127u);
}

TEST_F(ScreenTest, TitleIsCutAndSentToTheDriver) {
  ASSERT_EQ(screen_set_mode(13, 0, 1, 0, 0), 0);
  std::string text(200, 't');
  StringDescriptor s = {text.data(), static_cast<int32_t>(text.size()), 0};
  // The title is cut to 127 characters, and only the cut text is sent to the driver, once.
  set_window_title(&s);
  EXPECT_EQ(std::strlen(window_title()), 127u);
  ASSERT_EQ(fake_state(0).titles.size(), 1u);
  EXPECT_EQ(fake_state(0).titles[0].size(), 127u);
  EXPECT_FALSE(test::fake_opens().front().title.empty());
}

namespace {

// A window thread may convert the pages whenever the program does not hold the lock:
// from the driver's open on, no page byte may change outside lock ... unlock.
uint64_t pages_hash() {
  // FNV-1a over every byte of every page, so any change of a page byte changes the hash.
  uint64_t h = 1469598103934665603ull;
  GraphicsState* g = current_screen;
  for (int32_t p = 0; p < g->num_pages; ++p)
    for (size_t i = 0; i < size_t(g->pitch) * size_t(g->height); ++i) h = (h ^ g->pages[p][i]) * 1099511628211ull;
  return h;
}

uint64_t hash_when_released;
int32_t writes_outside_lock;

// On "open" the pages are filled with 0x5A and the hash is taken; on "lock" a hash that differs
// from the one taken at the last release counts as a write outside the lock; other calls take the
// hash just before the driver unlocks.
void watch_pages(const char* call) {
  if (std::strcmp(call, "open") == 0) {
    // What a window thread could have shown: anything but the cleared screen.
    for (int32_t p = 0; p < current_screen->num_pages; ++p)
      std::memset(current_screen->pages[p], 0x5A, size_t(current_screen->pitch) * size_t(current_screen->height));
  } else if (std::strcmp(call, "lock") == 0) {
    if (pages_hash() != hash_when_released) ++writes_outside_lock;
    return;
  }
  hash_when_released = pages_hash();  // after the open and just before each unlock
}

}  // namespace

TEST_F(ScreenTest, OpeningWritesThePagesOnlyUnderTheDriversLock) {
  // Modes 1, 9, 13, 17 and 21 each open two pages on freshly installed fakes.
  for (int32_t mode : {1, 9, 13, 17, 21}) {
    test::install_fake_drivers(2);
    fake_state(0).watch = watch_pages;
    writes_outside_lock = 0;
    ASSERT_EQ(screen_set_mode(mode, 0, 2, 0, 0), 0) << mode;
    EXPECT_EQ(writes_outside_lock, 0) << "mode " << mode;
    // A final lock and unlock makes the watch check whatever the mode set wrote after its last
    // unlock.
    screen_lock();  // every write so far must have been seen by a lock
    screen_unlock(-1, -1);
    EXPECT_EQ(writes_outside_lock, 0) << "mode " << mode;
    // The 0x5A filled in at open is gone, so the clearing happened after the open, and the check
    // above saw it under a lock.
    EXPECT_EQ(gs()->pages[1][0], 0) << "the pages are cleared, mode " << mode;
    screen_exit_handler();
  }
}

namespace {

int32_t unlocks_with_flags_set;
// Counts driver unlocks that happen while the state still shows a lock bit.
void watch_flags(const char* call) {
  if (std::strcmp(call, "unlock") == 0 && current_screen && (current_screen->flags & (GS_LOCKED | GS_AUTO_LOCKED)))
    ++unlocks_with_flags_set;
}

}  // namespace

// The window thread reads the state's flags under the lock, so the lock bits are cleared
// before the driver's lock is released, by the program's unlock and the automatic one.
TEST_F(LockTest, LockBitsAreClearedBeforeTheDriverUnlocks) {
  // One program lock pair and one automatic pair give two driver unlocks; neither may see a lock
  // bit still set.
  fake_state(0).watch = watch_flags;
  unlocks_with_flags_set = 0;
  screen_lock();
  screen_unlock(-1, -1);
  auto_lock(gs());
  auto_unlock(gs());
  EXPECT_EQ(fake_state(0).unlocks, 2);
  EXPECT_EQ(unlocks_with_flags_set, 0);
  fake_state(0).watch = nullptr;
}
