#pragma once

#include <cstdint>
#include <string>

namespace okb {

// The glyph the PC's display shows for a character code (code page 437, with the symbols
// shown for the control codes).
char32_t Cp437ToUnicode(uint8_t code);
void AppendUtf8(std::string& text, char32_t c);

}  // namespace okb
