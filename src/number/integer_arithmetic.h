// Integer arithmetic.
#pragma once

#include <cstdint>

#include "base/interp.h"

namespace okb {

// Integer routines: both operands are 16-bit values; the result goes to the accumulator.

// Integer result when it fits, otherwise the single result.
void AddInteger(Interp& in, int16_t left, int16_t right);
// As AddInteger; with right = -32768 the difference must fit an integer, else "Overflow".
void SubtractInteger(Interp& in, int16_t left, int16_t right);
// Integer result when it fits, otherwise the single product (MultiplySingle).
void MultiplyInteger(Interp& in, int16_t left, int16_t right);
// left / right in single precision.
void DivideIntegerAsSingle(Interp& in, int16_t left, int16_t right);
// -1 if left > right, 0 if equal, +1 if left < right.
int CompareInteger(int16_t left, int16_t right);
// left \ right, truncated toward zero; -32768 \ -1 is the single 32768; division by zero
// reports and gives the largest single with the sign of left.
void IntegerQuotient(Interp& in, int16_t left, int16_t right);
// left MOD right with the sign of left; left = right gives 0 without a report.
void IntegerRemainder(Interp& in, int16_t left, int16_t right);

}  // namespace okb
