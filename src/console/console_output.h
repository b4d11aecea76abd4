#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The console output path: every character shown on the screen passes through here, and is
// copied to standard output when that is redirected.
void ConsoleWriteChar(Interp& in, uint8_t c);
void ConsoleWriteText(Interp& in, const char* text);
void ConsoleNewLine(Interp& in);
// Ends the current screen line unless the cursor is already at its start.
void ConsoleEnsureLineStart(Interp& in);

}  // namespace okb
