// The display adapter's character sets: code page 437, 8 pixels wide, one byte per scan line
// (most significant bit leftmost). They are made at build time from the console fonts of the
// console-setup package.
#pragma once

#include <cstdint>

namespace okb {

extern const uint8_t kFont8x8[256][8];
extern const uint8_t kFont8x14[256][14];
extern const uint8_t kFont8x16[256][16];

// The scan lines of a character in the set of that height (8, 14 or 16).
inline const uint8_t* GlyphRows(int height, uint8_t code) {
  if (height == 14) return kFont8x14[code];
  if (height == 16) return kFont8x16[code];
  return kFont8x8[code];
}

}  // namespace okb
