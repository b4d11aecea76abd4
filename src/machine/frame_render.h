// Turning a copy of video memory and the palette into the RGB pixels of the whole frame, as the
// display shows it. Shared by the screenshot, the tests and the window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/video_modes.h"

namespace okb {

// What the display shows at one moment: the visual page's video memory and the settings that
// colour it. Text modes: character and attribute pairs; interleaved modes: the 16 KiB at
// B800h; planar modes: each plane's page, one after the other.
struct VideoFrameSource {
  const VideoMode* mode = &TextVideoMode();
  int columns = 80;
  bool colour = true;
  std::array<uint8_t, 16> palette = {};  // colours of the 64 (bits rgbRGB) by attribute
  std::vector<uint8_t> memory;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  int cursorStart = 6;
  int cursorStop = 7;
  uint32_t borderRgb = 0;  // the overscan colour around the frame (COLOR's border, SCREEN 1's
                           // background)
  bool operator==(const VideoFrameSource&) const = default;
};

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
};

// The RGB value of a colour of the 64.
uint32_t PaletteColourRgb(uint8_t colour);

// The frame of `source`; the text cursor is drawn when asked and visible. Characters whose
// attribute blinks (bit 7 in the text modes) are shown only while `blinkVisible`.
Frame RenderFrame(const VideoFrameSource& source, bool withCursor, bool blinkVisible = true);

// A checksum of the frame's size and pixels (FNV-1a), for tests that compare frames.
uint64_t FrameChecksum(const Frame& frame);

}  // namespace okb
