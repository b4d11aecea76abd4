// Graphics frames in a terminal: averaged into cells of two pixel rows each, drawn with the upper
// half block in 24-bit colour, and only the cells that changed written again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/frame_render.h"

namespace okb {

// One terminal cell: U+2580 in the upper pixel's colour on the lower pixel's colour.
struct HalfBlockCell {
  uint32_t upper = 0;  // 0xRRGGBB
  uint32_t lower = 0;
  bool operator==(const HalfBlockCell&) const = default;
};

struct HalfBlockPicture {
  int columns = 0;
  int lines = 0;
  std::vector<HalfBlockCell> cells;  // line by line
  const HalfBlockCell& at(int column, int line) const { return cells[line * columns + column]; }
  bool operator==(const HalfBlockPicture&) const = default;
};

// The frame as the display shows it, 4:3, in a terminal of `columns` x `lines` whose cells are
// twice as tall as wide (so each half cell is a square pixel): as large as the terminal allows,
// but never wider than the frame. Each picture pixel is the average of the frame pixels it
// covers; where the picture is taller than the frame, frame rows repeat. The picture sits at
// the terminal's top-left corner; a last half line without pixels is black.
HalfBlockPicture FitFrameToCells(const Frame& frame, int columns, int lines);

// Whether the terminal takes 24-bit colour, as its COLORTERM says ("truecolor" or "24bit").
bool TerminalTakesTrueColour(const char* colorterm);

// Keeps what the terminal shows and turns the next picture into the escape sequences and
// characters that change only the cells that differ.
class HalfBlockPainter {
 public:
  // The terminal shows something else now (text, a notice): the next Paint clears the screen
  // and writes every cell.
  void Forget() { shown_ = HalfBlockPicture(); }

  // The output that makes the terminal show `picture`; empty when it shows it already.
  std::string Paint(const HalfBlockPicture& picture);

 private:
  HalfBlockPicture shown_;
};

}  // namespace okb
