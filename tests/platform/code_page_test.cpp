// The code page tables against each other: each direction is typed in by hand, so a
// slip in one shows up as a disagreement with the others.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/code_page.h"

using namespace zv;

TEST(CodePage, TablesAgreeInEveryDirection) {
  for (int32_t byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<uint8_t>(byte);
    // 437: every printable byte comes back from its glyph.
    if (byte >= 0x20 && byte != 0x7F) {
      EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(b)), byte) << "437 byte " << byte;
    }
    // 1252: every assigned byte comes back from its character.
    const char32_t code = cp1252_to_unicode(b);
    if (code != U'\uFFFD' && byte != 0) {
      EXPECT_EQ(unicode_to_cp1252(code), byte) << "1252 byte " << byte;
    }
    // 1252 to 437 keeps every character that 437 has; the others become a plain letter or '?'.
    const int32_t same = code == U'\uFFFD' ? -1 : unicode_to_cp437(code);
    if (same >= 0) {
      EXPECT_EQ(ansi_to_cp437(b), same) << "1252 byte " << byte;
    } else if (byte >= 0x80) {
      EXPECT_LT(ansi_to_cp437(b), 0x80) << "1252 byte " << byte;
    }
  }
  EXPECT_EQ(unicode_to_cp1252(0xFFFD), 0) << "the unassigned bytes are no character";
  char utf8[3];
  ASSERT_EQ(cp437_to_utf8(0xDB, utf8), 3);  // full block
  EXPECT_EQ(std::string(utf8, 3), "\xE2\x96\x88");
}
