// The display adapter's settings as the machine keeps them.
#pragma once

#include <array>
#include <cstdint>

#include "machine/video_modes.h"

namespace okb {

// The display adapter's settings as the machine keeps them: the mode (colour text at B800h, 40
// or 80 columns by 25 rows, 16 KiB of video memory split into pages; or one of the graphics
// modes), pages, cursor, colours and the 16-entry palette.
struct VideoState {
  static constexpr int kRows = 25;
  static constexpr uint32_t kVideoMemorySize = 0x4000;
  // Attribute i shows colour i of the 64 (rgbRGB bits); brown is 20.
  static constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                              56, 57, 58, 59, 60, 61, 62, 63};

  int screenMode = 0;  // SCREEN's mode number; 0 is the text mode
  const VideoMode* mode = &TextVideoMode();
  int columns = 80;
  bool colourSwitch = true;
  int activePage = 0;
  int visualPage = 0;
  // The cursor of each page, 1-based as the hooks count.
  int cursorRow[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  int cursorColumn[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  bool cursorVisible = false;
  int cursorStart = 6;
  int cursorStop = 7;
  int windowTop = 1;
  int windowHeight = kRows;
  uint8_t foreground = 7;  // 0-31, 16 and above blink
  uint8_t background = 0;
  uint8_t border = 0;
  uint8_t fourthColour = 0;
  std::array<uint8_t, 16> palette = kDefaultPalette;
  int keyLineFirst = 1;
  // Graphics modes: COLOR's background colour and palette in SCREEN 1, the text and drawing
  // foreground attribute of the 16-colour modes.
  uint8_t graphicsBackground = 0;
  uint8_t cgaPalette = 1;
  uint8_t graphicsForeground = 15;

  bool graphics() const { return mode->graphics(); }
  // The BIOS mode number: 0/1 at 40 columns, 2/3 at 80 (the odd one with colour); SCREEN 1
  // without colour is mode 5.
  int BiosMode() const {
    if (graphics()) return mode->biosMode + (mode->number == 1 && !colourSwitch ? 1 : 0);
    return (columns == 40 ? 0 : 2) + (colourSwitch ? 1 : 0);
  }
  uint32_t PageSize() const {
    if (graphics()) return mode->pageSize;
    return columns == 40 ? 0x800 : 0x1000;
  }
  int PageCount() const {
    return graphics() ? mode->pages : static_cast<int>(kVideoMemorySize / PageSize());
  }
  uint8_t TextAttribute() const {
    return static_cast<uint8_t>((background & 7) << 4 | (foreground & 15) |
                                (foreground >= 16 ? 0x80 : 0));
  }
};

// The pixel cursor of the graphics hooks and the drawing settings behind it.
struct PixelState {
  int x = 0;
  int y = 0;
  uint8_t drawAttribute = 0;
  // The clip rectangle of the PAINT scans and the screen clear of CLS 1, inclusive.
  int clipX1 = 0, clipX2 = 0, clipY1 = 0, clipY2 = 0;
  uint8_t paintBorder = 0;
  bool paintWithTile = false;
  uint8_t tile[4] = {};  // one tile row: a bit pattern for each plane
};

// What the display shows at one moment, copied for a front end.
struct DisplaySnapshot {
  int columns = 80;
  int rows = VideoState::kRows;
  bool colour = true;
  // Character and attribute pairs of the visual page, row by row.
  uint8_t cells[80 * VideoState::kRows * 2] = {};
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  int cursorStart = 6;
  int cursorStop = 7;
  std::array<uint8_t, 16> palette = VideoState::kDefaultPalette;
  uint8_t border = 0;
};

}  // namespace okb
