// Ranges of line numbers.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// A range of line numbers as LIST and DELETE take it: n, n-, -m, n-m or nothing, with "." for
// CurrentEditLine; an open end is 65530, past every line.
struct LineRange {
  uint16_t first;
  uint16_t last;
};

// Whether `c` (the character at the text pointer) begins a line number: a digit, ".", or a
// line-number or line-pointer constant.
bool StartsLineNumber(uint8_t c);

// Reads the line number at the text pointer, "." standing for CurrentEditLine; leaves the
// pointer on the character after it. Raises "Syntax error" for a number above 65529.
uint16_t ReadLineNumberOrDot(Interp& in);

// Parses a range from the character at the text pointer; leaves the pointer on the character
// after it. Raises "Syntax error" for a line number above 65529.
LineRange ParseLineRange(Interp& in);

}  // namespace okb
