// Conversions and unary operations on the accumulator.
#pragma once

#include <cstdint>

#include "base/interp.h"

namespace okb {

// Conversions and unary operations on the accumulator. A string is "Type mismatch" for all of
// them except AbsoluteValue, which leaves a string unchanged.

// CINT: halves round away from zero; outside -32768..32767 (after rounding) it is "Overflow",
// always as an error.
void ToInteger(Interp& in);
// CINT of a single given by its stored bits (exponent byte on top, sign in bit 23), as
// ToInteger rounds it; false when the result is outside -32768..32767.
inline bool RoundSingleToInteger(uint32_t bits, int16_t* value) {
  int exponent = static_cast<int>(bits >> 24);
  if (exponent < 128) {
    *value = 0;
    return true;
  }
  if (exponent > 144) return false;
  uint32_t fraction = (bits & 0x7FFFFF) | 0x800000;
  int shift = 152 - exponent;
  uint32_t magnitude = (fraction >> shift) + ((fraction >> (shift - 1)) & 1);
  bool negative = (bits & 0x800000) != 0;
  if (magnitude > 32768 || (magnitude == 32768 && !negative)) return false;
  *value = static_cast<int16_t>(negative ? -static_cast<int32_t>(magnitude)
                                         : static_cast<int32_t>(magnitude));
  return true;
}
// CSNG: a double is rounded on the highest dropped bit (halves away from zero).
void ToSingle(Interp& in);
// CDBL: exact.
void ToDouble(Interp& in);
// The accumulator's integer as a single; exact.
void IntegerToSingle(Interp& in);

// ABS: the integer -32768 becomes the single 32768.
void AbsoluteValue(Interp& in);
// SGN: the integer -1, 0 or 1.
void SignOfAccumulator(Interp& in);
// INT: the largest whole number not above the value, in the value's type.
void FloorAccumulator(Interp& in);
// FIX: the whole part, truncated toward zero.
void TruncateAccumulator(Interp& in);

// INT of the single in the accumulator as a signed 24-bit number (the accumulator keeps its
// value), for |value| < 2^23 as the exponential functions and number output need it; larger
// values are already whole and give their top 24 fraction bits.
int32_t FloorSingleToInteger(Interp& in);

}  // namespace okb
