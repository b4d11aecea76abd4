// The PC's character glyphs (code page 437).
#pragma once

#include <cstdint>
#include <string>

namespace okb {

// The glyph the PC's display shows for a character code (code page 437, with the symbols
// shown for the control codes).
char32_t Cp437ToUnicode(uint8_t code);
void AppendUtf8(std::string& text, char32_t c);
// The code of a character typed on the host: ASCII as itself, the glyphs the display shows
// for 01h-1Fh and 7Fh-FFh as their codes; -1 when the display has no such character.
int UnicodeToCp437(char32_t c);

}  // namespace okb
