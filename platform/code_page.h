// The two code pages of the system: 437, the character set of the console, the fonts and
// the key codes, and 1252, the ANSI code page of typed characters and message box text;
// and Unicode for terminals and window systems that speak it.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// The glyph of a byte; bytes below 32 and 127 have pictures, 0 is a space.
uint16_t cp437_to_unicode(uint8_t byte);
// The byte of a typed character, -1 when code page 437 has none (or only as a control byte).
int32_t unicode_to_cp437(uint32_t code_point);
// The glyph of a byte in UTF-8; returns the number of bytes stored (1 to 3).
int32_t cp437_to_utf8(uint8_t byte, char out[3]);

// The five unassigned bytes give U+FFFD.
char32_t cp1252_to_unicode(uint8_t byte);
// 0 when code page 1252 has no byte for the character.
uint8_t unicode_to_cp1252(uint32_t code_point);
std::string cp1252_to_utf8(const char* text);
// Characters without a code page 437 form become their unaccented letter, else '?'.
uint8_t ansi_to_cp437(uint8_t ansi);

}  // namespace zv
