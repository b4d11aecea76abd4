// The console output path: writing characters and text to the screen.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The console output path: every character bound for the screen passes through here. It folds
// CR LF, holds the first byte of a two-byte screen command, hands the character to the screen
// writer and copies it to standard output when that is redirected.
void ConsoleWriteChar(Interp& in, uint8_t c);
void ConsoleWriteText(Interp& in, const char* text);
void ConsoleNewLine(Interp& in);
// Ends the current screen line unless the cursor is already at its start.
void ConsoleEnsureLineStart(Interp& in);

// Two-byte screen commands (0FFh and a control code) are accepted only while the line editor
// or the lister draws; at other times 0FFh marks the cursor's row instead.
void SetScreenCommandsEnabled(Interp& in, bool enabled);

// The console as an output destination: its column (0 at the line start, never above the
// width minus 1) and its line width (the screen width).
uint8_t ConsoleColumn(Interp& in);
uint8_t ConsoleWidth(Interp& in);

// Start-up of the console (after the redirection flags are recorded): the output state, the
// screen model, the function-key strings.
void InitialiseConsole(Interp& in);

}  // namespace okb
