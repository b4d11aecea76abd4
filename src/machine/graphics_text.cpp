// Characters in the graphics modes: drawn into the pixels with the character set of the mode's
// cell height, and read back by matching a cell's pixels against the set, as the BIOS does.
#include "machine/fonts.h"
#include "machine/machine.h"

namespace okb {

namespace {

constexpr int kCellWidth = 8;

}  // namespace

// The glyph's pixels take the attribute's foreground, the rest of the cell its background.
void Machine::DrawGlyph(int row, int column, uint8_t character, uint8_t attribute) {
  const VideoMode& mode = *video_.mode;
  int colours = mode.attributes - 1;
  int foreground = attribute & 0x0F & colours;
  int background = attribute >> 4 & 0x07 & colours;
  int height = mode.characterHeight;
  const uint8_t* rows = GlyphRows(height, character);
  int left = (column - 1) * kCellWidth;
  int top = (row - 1) * height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      SetPixelAt(left + x, top + y, rows[y] << x & 0x80 ? foreground : background);
    }
  }
}

// A cell whose pixels match no character reads as code 0; a blank cell reads as a space. A
// cell written in reverse (the key line's labels) matches with its pixels inverted.
void Machine::ReadGlyph(int page, int row, int column, uint8_t* character,
                        uint8_t* attribute) const {
  const VideoMode& mode = *video_.mode;
  int height = mode.characterHeight;
  int left = (column - 1) * kCellWidth;
  int top = (row - 1) * height;
  uint8_t shape[16] = {};
  int foreground = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      int colour = PagePixel(page, left + x, top + y);
      if (colour == 0) continue;
      shape[y] |= static_cast<uint8_t>(0x80 >> x);
      if (foreground == 0) foreground = colour;
    }
  }
  *attribute = static_cast<uint8_t>(foreground);
  auto matches = [&](int code, uint8_t invert) {
    const uint8_t* rows = GlyphRows(height, static_cast<uint8_t>(code));
    for (int y = 0; y < height; ++y) {
      if (rows[y] != (shape[y] ^ invert)) return false;
    }
    return true;
  };
  *character = 0;
  if (matches(' ', 0)) {
    *character = ' ';
    return;
  }
  for (uint8_t invert : {0x00, 0xFF}) {
    for (int code = 1; code < 256; ++code) {
      if (matches(code, invert)) {
        *character = static_cast<uint8_t>(code);
        if (invert) *attribute = static_cast<uint8_t>(foreground << 4);
        return;
      }
    }
  }
}

}  // namespace okb
