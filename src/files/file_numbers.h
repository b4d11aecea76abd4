// Conversions between file-layer counts and numbers.
#pragma once

#include <cstdint>

#include "number/accumulator.h"

namespace okb {

// Exact conversions between unsigned counts of the file layer (lengths, positions, record
// numbers) and the interpreter's floating formats.

// A double holds every 32-bit count exactly.
DoubleBits DoubleFromUnsigned(uint32_t value);
// A single rounds counts above 2^24 to 24 bits.
SingleBits SingleFromUnsigned(uint32_t value);
// The integer part of a non-negative single; false when it is negative or does not fit in 32
// bits.
bool TruncateSingle(SingleBits value, uint32_t* result);

}  // namespace okb
