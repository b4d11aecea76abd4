// The frame a display shows: each pixel's attribute from the copy of video memory, its colour
// from the palette.
#include "machine/frame_render.h"

#include <cstddef>

#include "machine/fonts.h"

namespace okb {

namespace {

constexpr int kCellWidth = 8;
constexpr int kTextRows = 25;
constexpr int kTextCharacterHeight = 16;
constexpr uint32_t kInterleavedOddLines = 0x2000;

uint32_t Grey(uint32_t rgb) {
  uint32_t r = rgb >> 16 & 0xFF;
  uint32_t g = rgb >> 8 & 0xFF;
  uint32_t b = rgb & 0xFF;
  uint32_t y = (r * 30 + g * 59 + b * 11) / 100;
  return y << 16 | y << 8 | y;
}

void RenderText(const VideoFrameSource& source, bool withCursor, bool blinkVisible, Frame& frame) {
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) {
    colours[i] = PaletteColourRgb(source.palette[i]);
    if (!source.colour) colours[i] = Grey(colours[i]);
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < source.columns; ++column) {
      std::size_t cell = (row * source.columns + column) * 2u;
      uint8_t character = source.memory[cell];
      uint8_t attribute = source.memory[cell + 1];
      uint32_t foreground = colours[attribute & 15];
      uint32_t background = colours[attribute >> 4 & 7];
      if (attribute & 0x80 && !blinkVisible) foreground = background;
      const uint8_t* glyph = GlyphRows(kTextCharacterHeight, character);
      bool cursorHere = withCursor && source.cursorVisible && source.cursorRow == row + 1 &&
                        source.cursorColumn == column + 1;
      for (int y = 0; y < kTextCharacterHeight; ++y) {
        // The cursor's scan lines count in the 8-line cell of the colour display.
        bool cursorLine = cursorHere && y / 2 >= source.cursorStart && y / 2 <= source.cursorStop;
        uint32_t* out =
            &frame.pixels[(row * kTextCharacterHeight + y) * frame.width + column * kCellWidth];
        for (int x = 0; x < kCellWidth; ++x) {
          out[x] = cursorLine || (glyph[y] << x & 0x80) ? foreground : background;
        }
      }
    }
  }
}

int InterleavedPixel(const VideoFrameSource& source, int x, int y) {
  const VideoMode& mode = *source.mode;
  int bits = mode.bitsPerPixel;
  uint8_t byte =
      source.memory[(y & 1) * kInterleavedOddLines + (y >> 1) * mode.bytesPerRow + (x * bits >> 3)];
  return byte >> (8 - bits - (x * bits & 7)) & ((1 << bits) - 1);
}

int PlanarPixel(const VideoFrameSource& source, int x, int y) {
  const VideoMode& mode = *source.mode;
  std::size_t offset = y * mode.bytesPerRow + (x >> 3);
  int bit = 7 - (x & 7);
  int colour = 0;
  for (int p = 0; p < mode.planes; ++p)
    colour |= (source.memory[p * mode.pageSize + offset] >> bit & 1) << p;
  return colour;
}

void RenderGraphics(const VideoFrameSource& source, bool withCursor, Frame& frame) {
  const VideoMode& mode = *source.mode;
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = PaletteColourRgb(source.palette[i]);
  bool planar = mode.kind == VideoMemoryKind::kPlanar;
  for (int y = 0; y < mode.height; ++y) {
    uint32_t* out = &frame.pixels[y * frame.width];
    for (int x = 0; x < mode.width; ++x) {
      out[x] = colours[planar ? PlanarPixel(source, x, y) : InterleavedPixel(source, x, y)];
    }
  }
  if (!withCursor || !source.cursorVisible) return;
  // The graphics modes show the cursor as the cell's last two scan lines.
  int height = mode.characterHeight;
  int top = (source.cursorRow - 1) * height;
  int left = (source.cursorColumn - 1) * kCellWidth;
  for (int y = top + height - 2; y < top + height && y < mode.height; ++y) {
    for (int x = left; x < left + kCellWidth && x < mode.width; ++x) {
      frame.pixels[y * frame.width + x] = colours[mode.attributes - 1];
    }
  }
}

}  // namespace

uint32_t PaletteColourRgb(uint8_t colour) {
  auto gun = [colour](int high, int low) -> uint32_t {
    return (colour & high ? 0xAA : 0) + (colour & low ? 0x55 : 0);
  };
  return gun(0x04, 0x20) << 16 | gun(0x02, 0x10) << 8 | gun(0x01, 0x08);
}

Frame RenderFrame(const VideoFrameSource& source, bool withCursor, bool blinkVisible) {
  Frame frame;
  const VideoMode& mode = *source.mode;
  if (mode.graphics()) {
    frame.width = mode.width;
    frame.height = mode.height;
    frame.pixels.assign(frame.width * frame.height, 0);
    RenderGraphics(source, withCursor, frame);
  } else {
    frame.width = source.columns * kCellWidth;
    frame.height = kTextRows * kTextCharacterHeight;
    frame.pixels.assign(frame.width * frame.height, 0);
    RenderText(source, withCursor, blinkVisible, frame);
  }
  return frame;
}

uint64_t FrameChecksum(const Frame& frame) {
  uint64_t hash = 0xCBF29CE484222325ull;
  auto mix = [&hash](uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      hash ^= value >> (8 * i) & 0xFF;
      hash *= 0x100000001B3ull;
    }
  };
  mix(static_cast<uint32_t>(frame.width));
  mix(static_cast<uint32_t>(frame.height));
  for (uint32_t pixel : frame.pixels) mix(pixel);
  return hash;
}

}  // namespace okb
