// The graphics screen's key ring, over the shared key codes and tables.
#pragma once

#include <cstdint>

#include "runtime/keys/key_codes.h"

namespace zv {

struct KeyRing {
  int32_t codes[16];
  int32_t write_index;
  int32_t read_index;
  int32_t key_arrived;
};

extern KeyRing key_ring;

// The ring holds 15 codes; posting into a full ring drops the oldest one.
// Callers on the display thread hold the display lock.
void post_key(int32_t code);
// The oldest code, 0 when none; also clears key_arrived.
int32_t get_key();
// Whether the ring holds a code not yet read. Callers on the display thread hold the display lock.
bool key_waiting();
// Whether a key was posted since the last get_key or take_key_arrived; clears the flag.
int32_t take_key_arrived();

}  // namespace zv
