#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// PRINT USING, LPRINT USING and PRINT # USING: entered with the text pointer on the first
// character of the format expression (after USING), with the output file already selected.
// Prints the list through the format and returns at the end of the statement, after the
// newline unless the list ended with ';' or ','.
void PrintUsing(Interp& in);

// Builds the text of a numeric field for the accumulator's value in NumberTextBuffer and
// returns its address (NUL-ended). `flags` are using_flag bits (number/math_variables.h);
// `digitsBefore` is P, `digitsAfter` is D (the point and the digits after it).
uint16_t FormatUsingNumber(Interp& in, uint8_t flags, uint8_t digitsBefore, uint8_t digitsAfter);

}  // namespace okb
