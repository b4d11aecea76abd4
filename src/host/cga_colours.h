// The text-mode colours of the PC's display on the host.
#pragma once

#include <cstdint>

namespace okb {

// The nearest of the 16 text-mode colours (CGA order: black, blue, green, cyan, red, magenta,
// brown, light grey, then the bright ones) to a palette colour of the 64 (bits rgbRGB: the
// high-case bits two thirds, the low-case bits one third of a gun). With colour switched off
// the nearest of black, dark grey, light grey and white.
int TextColourOf(uint8_t paletteColour, bool colour);

// The terminal's colour number (ANSI order) for a text colour 0-15.
int TerminalColourOf(int textColour);

}  // namespace okb
