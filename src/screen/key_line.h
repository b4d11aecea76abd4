// The function-key strings and their label line.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The function-key strings and their label line on the bottom screen row.

// Puts the ten default strings into their slots (start-up).
void ResetFunctionKeyStrings(Interp& in);
// Stores the first 15 characters of `text` in slot `key` (1-10) and redraws the label line
// when it is shown.
void SetFunctionKeyString(Interp& in, int key, const uint8_t* text, int length);
// Address of the NUL-ended string of key 1-10.
uint16_t FunctionKeyString(int key);

// KEY ON / KEY OFF: shows or hides the label line.
void KeyLineOn(Interp& in);
void KeyLineOff(Interp& in);
// Redraws the label line (or clears the bottom row while it is hidden).
void ShowKeyLine(Interp& in);

}  // namespace okb
