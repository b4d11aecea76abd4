// Graphics frames in half-block cells: the fitting and averaging, and the output of changed cells.
#include "host/terminal_graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace okb {
namespace {

// An empty pixel list stands for an all-black frame, so large frames can be given by size alone. A
// list that is not empty must hold width * height colours, row by row; its length is not checked.
Frame MakeFrame(int width, int height, std::vector<uint32_t> pixels) {
  Frame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels = std::move(pixels);
  if (frame.pixels.empty()) frame.pixels.assign(width * height, 0);
  return frame;
}

// Cells run line by line from the left, each as {upper colour, lower colour}, and there must be
// columns * lines of them.
HalfBlockPicture MakePicture(int columns, int lines, std::vector<HalfBlockCell> cells) {
  return HalfBlockPicture{columns, lines, std::move(cells)};
}

constexpr uint32_t W = 0xFFFFFF;
constexpr uint32_t R = 0xFF0000;
constexpr uint32_t B = 0x0000FF;

TEST(TerminalGraphicsTest, FitsFramesIntoCellsOfTwoPixelRows) {
  struct Case {
    const char* what;
    Frame frame;
    int columns, lines;
    HalfBlockPicture expected;
  };
  // Averages are rounded to the nearest value: two white pixels of four give 127.5, stored as
  // 0x80, three give 191.25 (0xBF), and one blue pixel gives 63.75 (0x40). The 8 by 2 frame is
  // stretched to 8 by 6 pixels for a 4:3 shape, so each of its rows fills three pixel rows and the
  // middle line of cells has the first row above the second.
  const Case cases[] = {
      {"a frame that fits is shown pixel for pixel; the last half line is black",
       MakeFrame(4, 3, {R, W, B, 0, W, R, 0, B, B, B, W, W}), 80, 25,
       MakePicture(4, 2, {{R, W}, {W, R}, {B, 0}, {0, B}, {B, 0}, {B, 0}, {W, 0}, {W, 0}})},
      {"half the size: each cell half the average of two by two pixels",
       MakeFrame(8, 6, {W, 0, R, R, B, B, W, W,  //
                        0, W, R, R, B, B, W, 0,  //
                        W, W, 0, 0, R, 0, B, 0,  //
                        W, W, 0, 0, 0, R, 0, 0,  //
                        0, 0, 0, 0, 0, 0, 0, 0,  //
                        0, 0, 0, 0, 0, 0, 0, 0}),
       4, 25,
       MakePicture(4, 2,
                   {{0x808080, W},
                    {R, 0},
                    {B, 0x800000},
                    {0xBFBFBF, 0x000040},  //
                    {0, 0},
                    {0, 0},
                    {0, 0},
                    {0, 0}})},
      {"a frame lower than 4:3 repeats its rows",
       MakeFrame(8, 2,
                 {R, R, R, R, W, W, W, W,  //
                  B, B, B, B, 0, 0, 0, 0}),
       80, 25,
       MakePicture(8, 3, {{R, R}, {R, R}, {R, R}, {R, R}, {W, W}, {W, W}, {W, W}, {W, W},  //
                          {R, B}, {R, B}, {R, B}, {R, B}, {W, 0}, {W, 0}, {W, 0}, {W, 0},  //
                          {B, B}, {B, B}, {B, B}, {B, B}, {0, 0}, {0, 0}, {0, 0}, {0, 0}})},
      {"the lines decide the width: 3 lines hold 6 pixel rows, 8 pixels wide",
       MakeFrame(16, 12, std::vector<uint32_t>(16 * 12, R)), 80, 3,
       MakePicture(8, 3, std::vector<HalfBlockCell>(8 * 3, {R, R}))},
      {"no room", MakeFrame(16, 12, {}), 0, 25, HalfBlockPicture()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitFrameToCells(c.frame, c.columns, c.lines), c.expected) << c.what;
  }
}

TEST(TerminalGraphicsTest, ScreenFramesKeepTheDisplaysShape) {
  struct Case {
    int width, height, columns, lines;
    int pictureColumns, pictureLines;
  };
  // The picture is 4:3 whatever the frame's own pixel size. 25 lines hold 50 pixel rows, and
  // 50*4/3 gives 66 columns after rounding down. 70 lines hold 140 rows and so 186 columns, whose
  // height of 139 rows needs 70 lines again, the last one half used. In the last case there is
  // room for more, but the width stops at the frame's own 320 pixels, which makes 240 rows or 120
  // lines.
  const Case cases[] = {
      {640, 200, 80, 25, 66, 25},    // wider than high terminal: the lines decide
      {320, 200, 80, 60, 80, 30},    // a tall terminal: the columns decide
      {640, 350, 200, 70, 186, 70},  // 186 x 139 pixels
      {320, 200, 400, 200, 320, 120},
  };
  for (const Case& c : cases) {
    HalfBlockPicture picture =
        FitFrameToCells(MakeFrame(c.width, c.height, {}), c.columns, c.lines);
    EXPECT_EQ(picture.columns, c.pictureColumns)
        << c.width << "x" << c.height << " in " << c.columns;
    EXPECT_EQ(picture.lines, c.pictureLines) << c.width << "x" << c.height << " in " << c.columns;
  }
}

TEST(TerminalGraphicsTest, FirstPaintClearsAndWritesEveryCell) {
  HalfBlockPainter painter;
  HalfBlockPicture picture = MakePicture(2, 2, {{R, B}, {W, W}, {R, B}, {R, W}});
  // The cursor is placed once per line, as writing a cell moves it on. A colour is sent only when
  // it differs from the one in force: the blank needs just a background, so the red foreground
  // survives into the second line.
  EXPECT_EQ(painter.Paint(picture),
            "\x1b[0m\x1b[2J"
            "\x1b[1;1H\x1b[38;2;255;0;0;48;2;0;0;255m\u2580"  // red over blue
            "\x1b[48;2;255;255;255m "                         // all white: a blank
            "\x1b[2;1H\x1b[48;2;0;0;255m\u2580"               // the red is still set
            "\x1b[48;2;255;255;255m\u2580"
            "\x1b[0m");
  // The painter remembers what it painted, so an unchanged picture yields no output at all, not
  // even the colour reset. Forget drops that memory and the next paint starts with a clear.
  EXPECT_EQ(painter.Paint(picture), "");
  painter.Forget();
  EXPECT_EQ(painter.Paint(picture).substr(0, 8), "\x1b[0m\x1b[2J");
}

TEST(TerminalGraphicsTest, OneChangedPixelWritesOneCell) {
  Frame frame = MakeFrame(640, 200, {});
  // A white diagonal from corner to corner: x=0 falls on row 0 and x=639 on row 199, so the index
  // stays inside the frame.
  for (int x = 0; x < 640; ++x) frame.pixels[(x * 199 / 639) * 640 + x] = W;
  HalfBlockPainter painter;
  std::string first = painter.Paint(FitFrameToCells(frame, 80, 25));
  EXPECT_NE(first.find("\u2580"), std::string::npos);
  EXPECT_EQ(painter.Paint(FitFrameToCells(frame, 80, 25)), "");

  frame.pixels[150 * 640 + 40] = R;  // far from the line: cell column 4, line 18
  std::string second = painter.Paint(FitFrameToCells(frame, 80, 25));
  EXPECT_EQ(second.rfind("\x1b[19;5H\x1b[38;2;", 0), 0u) << second;
  // The second escape sequence must already be the colour, so there is no further cursor move
  // before it; the next check finds the same half block from both ends, so there is exactly one.
  EXPECT_EQ(second.find("\x1b[", 1), second.find("\x1b[38;2;")) << second;
  EXPECT_EQ(second.find("\u2580"), second.rfind("\u2580")) << second;
  EXPECT_EQ(second.substr(second.size() - 4), "\x1b[0m");
}

TEST(TerminalGraphicsTest, AChangedSizeClearsTheTerminalFirst) {
  HalfBlockPainter painter;
  painter.Paint(MakePicture(2, 1, {{R, R}, {B, B}}));
  std::string smaller = painter.Paint(MakePicture(1, 1, {{R, R}}));
  // The remaining cell has not changed, yet it must be written again because the clear wiped it.
  EXPECT_EQ(smaller, "\x1b[0m\x1b[2J\x1b[1;1H\x1b[48;2;255;0;0m \x1b[0m");
}

// Null, which getenv returns for an unset variable, must be accepted and count as no, like an
// empty or unknown word.
TEST(TerminalGraphicsTest, TrueColourTerminalsSayTheirName) {
  EXPECT_TRUE(TerminalTakesTrueColour("truecolor"));
  EXPECT_TRUE(TerminalTakesTrueColour("24bit"));
  EXPECT_FALSE(TerminalTakesTrueColour(nullptr));
  EXPECT_FALSE(TerminalTakesTrueColour(""));
  EXPECT_FALSE(TerminalTakesTrueColour("yes"));
}

}  // namespace
}  // namespace okb
