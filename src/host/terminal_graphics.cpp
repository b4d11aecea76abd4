// Graphics frames in a terminal: the fitting into half-block cells and the output of changed cells.
#include "host/terminal_graphics.h"

#include <algorithm>
#include <cstring>

namespace okb {

namespace {

// No colour of 0xRRGGBB: the terminal's colour is not known yet.
constexpr uint32_t kUnknownColour = 0xFFFFFFFF;

// The average colour of the frame's pixels in columns x0..x1-1 of rows y0..y1-1.
uint32_t AverageColour(const Frame& frame, int x0, int x1, int y0, int y1) {
  uint32_t red = 0, green = 0, blue = 0;
  for (int y = y0; y < y1; ++y) {
    const uint32_t* row = &frame.pixels[y * frame.width];
    for (int x = x0; x < x1; ++x) {
      red += row[x] >> 16 & 0xFF;
      green += row[x] >> 8 & 0xFF;
      blue += row[x] & 0xFF;
    }
  }
  uint32_t count = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
  auto mean = [count](uint32_t sum) { return (sum + count / 2) / count; };
  return mean(red) << 16 | mean(green) << 8 | mean(blue);
}

// The frame pixels [first, last) that picture pixel `index` of `count` covers along a side of
// `size` frame pixels; at least one.
void Span(int index, int count, int size, int& first, int& last) {
  first = index * size / count;
  last = std::max((index + 1) * size / count, first + 1);
}

void AppendColour(std::string& out, const char* selector, uint32_t rgb) {
  out += selector;
  out += std::to_string(rgb >> 16 & 0xFF);
  out += ';';
  out += std::to_string(rgb >> 8 & 0xFF);
  out += ';';
  out += std::to_string(rgb & 0xFF);
}

}  // namespace

HalfBlockPicture FitFrameToCells(const Frame& frame, int columns, int lines) {
  HalfBlockPicture picture;
  int width = std::min({columns, frame.width, lines * 2 * 4 / 3});
  if (width <= 0 || frame.height <= 0) return picture;
  int height = std::max(width * 3 / 4, 1);
  picture.columns = width;
  picture.lines = (height + 1) / 2;
  picture.cells.resize(picture.columns * picture.lines);
  for (int y = 0; y < height; ++y) {
    int y0, y1;
    Span(y, height, frame.height, y0, y1);
    for (int x = 0; x < width; ++x) {
      int x0, x1;
      Span(x, width, frame.width, x0, x1);
      HalfBlockCell& cell = picture.cells[(y / 2) * width + x];
      (y % 2 == 0 ? cell.upper : cell.lower) = AverageColour(frame, x0, x1, y0, y1);
    }
  }
  return picture;
}

bool TerminalTakesTrueColour(const char* colorterm) {
  return colorterm != nullptr &&
         (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

std::string HalfBlockPainter::Paint(const HalfBlockPicture& picture) {
  std::string out;
  bool whole = picture.columns != shown_.columns || picture.lines != shown_.lines;
  if (whole) out = "\x1b[0m\x1b[2J";
  int nextColumn = -1, nextLine = -1;  // where the terminal's cursor is
  uint32_t foreground = kUnknownColour, background = kUnknownColour;
  for (int line = 0; line < picture.lines; ++line) {
    for (int column = 0; column < picture.columns; ++column) {
      const HalfBlockCell& cell = picture.at(column, line);
      if (!whole && cell == shown_.at(column, line)) continue;
      if (column != nextColumn || line != nextLine) {
        out += "\x1b[" + std::to_string(line + 1) + ';' + std::to_string(column + 1) + 'H';
      }
      // A cell of one colour is a blank on that background.
      bool solid = cell.upper == cell.lower;
      bool newForeground = !solid && cell.upper != foreground;
      bool newBackground = cell.lower != background;
      if (newForeground || newBackground) {
        out += "\x1b[";
        if (newForeground) AppendColour(out, "38;2;", cell.upper);
        if (newForeground && newBackground) out += ';';
        if (newBackground) AppendColour(out, "48;2;", cell.lower);
        out += 'm';
      }
      if (newForeground) foreground = cell.upper;
      background = cell.lower;
      out += solid ? " " : "\u2580";
      nextColumn = column + 1;
      nextLine = line;
    }
  }
  // The terminal is left in its plain colours for whatever writes to it next.
  if (!out.empty()) out += "\x1b[0m";
  shown_ = picture;
  return out;
}

}  // namespace okb
