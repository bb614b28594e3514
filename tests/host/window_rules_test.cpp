// The rules the windowed back-ends share: the band of rows one update sends, and which
// display depths serve a picture.
#include <gtest/gtest.h>

#include <vector>

#include "display/host/window_rules.h"

namespace zv {
namespace {

TEST(WindowRules, OneBandFromTheFirstToTheLastChangedRow) {
  std::vector<uint8_t> dirty(400, 0);
  int32_t first = -1, last = -1;
  EXPECT_FALSE(find_dirty_band(dirty.data(), 400, &first, &last));
  dirty[10] = dirty[200] = 1;
  ASSERT_TRUE(find_dirty_band(dirty.data(), 400, &first, &last));
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 200);
  dirty[399] = 1;
  dirty[10] = 0;
  ASSERT_TRUE(find_dirty_band(dirty.data(), 400, &first, &last));
  EXPECT_EQ(first, 200);
  EXPECT_EQ(last, 399);
  dirty[399] = 0;
  EXPECT_TRUE(find_dirty_band(dirty.data(), 201, &first, &last));
  EXPECT_EQ(last, 200);
  EXPECT_FALSE(find_dirty_band(dirty.data(), 200, &first, &last));  // only the first rows count
}

// One pairing rule serves the mode search and the mode lists: a depth without a partner
// must not pair with a mode that reports no bits.
TEST(WindowRules, PairedDepths) {
  struct Case {
    int32_t depth, mode_bits;
    bool serves;
  };
  const Case cases[] = {{16, 15, true}, {15, 16, true}, {32, 24, true}, {24, 32, true}, {8, 8, true},
                        {16, 16, true}, {16, 32, false}, {8, 16, false}, {8, 0, false}, {4, 0, false},
                        {32, 16, false}, {15, 24, false}};
  for (const Case& c : cases)
    EXPECT_EQ(mode_serves_depth(c.depth, c.mode_bits), c.serves) << c.depth << " / " << c.mode_bits;
  for (int32_t depth : {15, 16, 24, 32}) EXPECT_EQ(partner_depth(partner_depth(depth)), depth);
  for (int32_t depth : {0, 1, 4, 8, 12, 64}) EXPECT_EQ(partner_depth(depth), 0);
}

}  // namespace
}  // namespace zv
