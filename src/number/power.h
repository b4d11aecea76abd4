// The ^ operator.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The ^ operator: base at `leftOperandAddress` in the data area, exponent in the accumulator,
// both of the accumulator's type (integer operands are taken as singles). The result goes to
// the accumulator: single, or double when an operand is double and the double-precision
// functions are enabled. Shows at most one overflow or division-by-zero notice.
void PowerAccumulator(Interp& in, uint16_t leftOperandAddress);

}  // namespace okb
