// Single-precision arithmetic.
#pragma once

#include "base/interp.h"
#include "number/accumulator.h"

namespace okb {

// Single routines: the left operand is passed as its stored bytes, the right operand is the
// single in the accumulator; the result is a single in the accumulator. Sums, differences and
// quotients are rounded to nearest, ties to even, with one exception: when a sum carries out
// of the top of the fraction, the bit shifted out there is lost and the bits below the old
// lowest place round the new fraction (1 + 1.7320508 lies halfway and gives 2.7320507, not the
// even 2.7320509). Operands 25 or more binary places apart give the larger one unchanged. The
// product keeps the top 32 bits of the 48-bit fraction product (no sticky bit below them)
// before rounding.
void AddSingle(Interp& in, SingleBits left);
void SubtractSingle(Interp& in, SingleBits left);
void MultiplySingle(Interp& in, SingleBits left);
void DivideSingle(Interp& in, SingleBits left);

// The same four in value form, for callers that hold both operands as host words: left OP
// right, stored in the accumulator exactly as the routines above store it and also returned
// (after an overflow or division-by-zero report, the value the report left).
SingleBits AddSingles(Interp& in, SingleBits left, SingleBits right);
SingleBits SubtractSingles(Interp& in, SingleBits left, SingleBits right);
SingleBits MultiplySingles(Interp& in, SingleBits left, SingleBits right);
SingleBits DivideSingles(Interp& in, SingleBits left, SingleBits right);

// -1 if left > right (the accumulator), 0 if equal, +1 if left < right.
int CompareSingle(Interp& in, SingleBits left);
// Sign of (accumulator - other): +1, 0 or -1.
int CompareSingleWithConstant(Interp& in, SingleBits other);

// Single constants used by the routines and the functions.
inline constexpr SingleBits kSingleZero = 0;
inline constexpr SingleBits kSingleOne = 0x81000000;
inline constexpr SingleBits kSingleHalf = 0x80000000;
inline constexpr SingleBits kSingleTen = 0x84200000;
inline constexpr SingleBits kLargestSingle = 0xFF7FFFFF;

inline void LoadSingleConstant(Interp& in, SingleBits value) {
  SetAccumulatorSingle(in, value);
}

}  // namespace okb
