// The numeric fields of PRINT USING.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Builds the text of a numeric field for the accumulator's value in NumberTextBuffer and
// returns its address (NUL-ended). `flags` are using_flag bits (number/math_variables.h);
// `digitsBefore` is P, `digitsAfter` is D (the point and the digits after it).
uint16_t FormatUsingNumber(Interp& in, uint8_t flags, uint8_t digitsBefore, uint8_t digitsAfter);

}  // namespace okb
