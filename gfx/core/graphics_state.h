// The one graphics screen of the process and its mode table.
#pragma once

#include <cstdint>

namespace zv {

struct DisplayDriver;
struct FontInfo;
struct PaletteInfo;
struct Mutex;

struct ModeInfo {
  uint16_t width;  // 0 marks an unsupported mode number
  uint16_t height;
  uint8_t depth;
  uint8_t scanline_size;
  const PaletteInfo* palette;
  const FontInfo* font;
  uint8_t text_w;
  uint8_t text_h;
};

struct CharCell {
  uint32_t character;
  uint32_t foreground;
  uint32_t background;
};

// The event ring's entries belong to input; the screen only holds their storage.
struct InputEvent;
constexpr int32_t INPUT_EVENT_BYTES = 20;
constexpr int32_t EVENT_RING_SIZE = 128;

// Mode request flags
constexpr int32_t SCREEN_FULLSCREEN = 0x1;
constexpr int32_t SCREEN_OPENGL = 0x2;
constexpr int32_t SCREEN_NO_SWITCH = 0x4;
constexpr int32_t SCREEN_NO_FRAME = 0x8;
constexpr int32_t SCREEN_SHAPED_WINDOW = 0x10;
constexpr int32_t SCREEN_ALWAYS_ON_TOP = 0x20;
constexpr int32_t SCREEN_ALPHA_PRIMITIVES = 0x40;
constexpr int32_t SCREEN_NULL = -1;
constexpr int32_t SCREEN_EXITING = INT32_MIN;  // 0x80000000

// State bits
constexpr uint32_t GS_LOCKED = 0x1;
constexpr uint32_t GS_AUTO_LOCKED = 0x2;
constexpr uint32_t GS_NEWLINE_PENDING = 0x4;
constexpr uint32_t GS_ALPHA_PRIMITIVES = 0x8;
constexpr uint32_t GS_MMX = 0x1000000;  // vectorised routines in use
constexpr uint32_t GS_OPENGL = 0x20000000;

struct GraphicsState {
  uint32_t id;
  int32_t mode_num;
  uint8_t** pages;
  int32_t num_pages;
  int32_t visible_page;
  uint8_t* visible_buffer;
  int32_t width;
  int32_t height;
  int32_t depth;
  int32_t bytes_per_pixel;
  int32_t pitch;
  uint32_t* colour_table;    // 256 x 0x00BBGGRR
  uint32_t* device_palette;  // 256 x 0x00BBGGRR
  uint8_t* colour_map;       // 16 bytes
  uint8_t* dirty;            // height x scanline_size flags
  const DisplayDriver* driver;
  uint32_t colour_mask;
  const PaletteInfo* default_palette;
  int32_t scanline_size;
  int32_t cursor_x;
  int32_t cursor_y;
  const FontInfo* font;
  int32_t text_w;
  int32_t text_h;
  uint8_t* key_state;  // 128 bytes, by scan code
  int32_t refresh_rate;
  CharCell** char_pages;
  InputEvent* event_ring;  // EVENT_RING_SIZE entries
  int32_t event_head;
  int32_t event_tail;
  Mutex* event_lock;
  uint32_t flags;
};

// The open screen, or null when none is open. Its pages are then the program's to write as
// well (see screen_pointer).
GraphicsState* graphics_state();
// Whether a screen is open, without taking its record.
bool screen_is_open();

}  // namespace zv

