// The 16 text-mode colours as host colours, and the nearest of them to a host colour.
#include "host/cga_colours.h"

namespace okb {

namespace {

// Matches a six-bit palette colour to a text colour by expanding both to 8-bit guns and taking the
// smallest squared distance. A separate table renumbers text colours for the terminal.
struct Rgb {
  int r, g, b;
};

Rgb PaletteRgb(uint8_t c) {
  // Palette colour 0x14 gives red 0xAA, green 0x55 and blue 0, exactly the brown of text colour 6.
  auto gun = [c](int high, int low) { return (c & high ? 0xAA : 0) + (c & low ? 0x55 : 0); };
  return Rgb{gun(0x04, 0x20), gun(0x02, 0x10), gun(0x01, 0x08)};
}

Rgb TextRgb(int i) {
  int bright = i & 8 ? 0x55 : 0;
  Rgb rgb{(i & 4 ? 0xAA : 0) + bright, (i & 2 ? 0xAA : 0) + bright, (i & 1 ? 0xAA : 0) + bright};
  if (i == 6) rgb.g = 0x55;  // brown, not dark yellow
  return rgb;
}

int Distance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

}  // namespace

int TextColourOf(uint8_t paletteColour, bool colour) {
  Rgb wanted = PaletteRgb(paletteColour & 63);
  if (!colour) {
    int grey = (wanted.r * 30 + wanted.g * 59 + wanted.b * 11) / 100;
    wanted = Rgb{grey, grey, grey};
  }
  static constexpr int kGreys[] = {0, 8, 7, 15};
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    // Without colour the four greys are each tried four times; the repeats change nothing, since
    // only a strictly smaller distance replaces the best.
    int candidate = colour ? i : kGreys[i % 4];
    int distance = Distance(wanted, TextRgb(candidate));
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

int TerminalColourOf(int textColour) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The table swaps the red and blue bits and the bright bit is kept: 9 becomes 4 + 8 = 12.
  return kAnsi[textColour & 7] + (textColour & 8);
}

}  // namespace okb
