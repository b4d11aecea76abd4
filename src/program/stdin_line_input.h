#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Where the line read for direct mode is put (the console input band).
inline constexpr uint16_t kDirectModeInputLine = 0x0440;

// Reads the next line of standard input for direct mode into kDirectModeInputLine (NUL-ended,
// at most 255 characters, trailing blanks dropped); at the end of the input ends the
// interpreter with exit code 0. Stands in for the screen line editor until it is there.
bool ReadDirectModeLine(Interp& in);

}  // namespace okb
