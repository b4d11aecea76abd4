// The arithmetic of number/ in value form, for the mathematical functions.
#pragma once

#include <span>

#include "number/accumulator.h"
#include "number/conversions.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/single_arithmetic.h"

// The arithmetic of number/ in value form, for the mathematical functions: each operation
// goes through the accumulator (so rounding, overflow and the notices are exactly the
// arithmetic's own) and hands back the result's bytes.
namespace okb::math_op {

inline SingleBits Add(Interp& in, SingleBits a, SingleBits b) {
  return AddSingles(in, a, b);
}
inline SingleBits Subtract(Interp& in, SingleBits a, SingleBits b) {
  return SubtractSingles(in, a, b);
}
inline SingleBits Multiply(Interp& in, SingleBits a, SingleBits b) {
  return MultiplySingles(in, a, b);
}
inline SingleBits Divide(Interp& in, SingleBits a, SingleBits b) {
  return DivideSingles(in, a, b);
}

inline DoubleBits Add(Interp& in, DoubleBits a, DoubleBits b) {
  SetAccumulatorDouble(in, a);
  SetSecondOperand(in, b);
  AddDouble(in);
  return AccumulatorDouble(in);
}
inline DoubleBits Subtract(Interp& in, DoubleBits a, DoubleBits b) {
  SetAccumulatorDouble(in, a);
  SetSecondOperand(in, b);
  SubtractDouble(in);
  return AccumulatorDouble(in);
}
inline DoubleBits Multiply(Interp& in, DoubleBits a, DoubleBits b) {
  SetAccumulatorDouble(in, a);
  SetSecondOperand(in, b);
  MultiplyDouble(in);
  return AccumulatorDouble(in);
}
inline DoubleBits Divide(Interp& in, DoubleBits a, DoubleBits b) {
  SetAccumulatorDouble(in, a);
  SetSecondOperand(in, b);
  DivideDouble(in);
  return AccumulatorDouble(in);
}

// INT of a double.
inline DoubleBits Floor(Interp& in, DoubleBits x) {
  SetAccumulatorDouble(in, x);
  FloorAccumulator(in);
  return AccumulatorDouble(in);
}

// A double's value as an integer; the value must be whole and of magnitude below 2^62.
inline int64_t WholeDoubleValue(DoubleBits x) {
  int exponent = float_core::DoubleExponent(x);
  if (exponent <= 128) return 0;
  uint64_t fraction = float_core::DoubleFraction(x);
  int64_t magnitude = static_cast<int64_t>(exponent <= 184 ? fraction >> (184 - exponent)
                                                           : fraction << (exponent - 184));
  return float_core::DoubleNegative(x) ? -magnitude : magnitude;
}

// Horner's rule: starting from the first coefficient, each step multiplies by x and adds the
// next coefficient.
inline SingleBits Polynomial(Interp& in, std::span<const SingleBits> table, SingleBits x) {
  SingleBits sum = table[0];
  for (size_t i = 1; i < table.size(); ++i) sum = Add(in, Multiply(in, sum, x), table[i]);
  return sum;
}
inline DoubleBits Polynomial(Interp& in, std::span<const DoubleBits> table, DoubleBits x) {
  DoubleBits sum = table[0];
  for (size_t i = 1; i < table.size(); ++i) sum = Add(in, Multiply(in, sum, x), table[i]);
  return sum;
}

// Sign changes and magnitudes; a zero stays a zero.
inline SingleBits Negate(SingleBits x) {
  return float_core::SingleExponent(x) ? x ^ float_core::kSingleSignBit : x;
}
inline SingleBits Magnitude(SingleBits x) {
  return x & ~float_core::kSingleSignBit;
}
inline DoubleBits Negate(DoubleBits x) {
  return float_core::DoubleExponent(x) ? x ^ float_core::kDoubleSignBit : x;
}
inline DoubleBits Magnitude(DoubleBits x) {
  return x & ~float_core::kDoubleSignBit;
}

inline bool IsNegative(SingleBits x) {
  return float_core::SingleExponent(x) && float_core::SingleNegative(x);
}
inline bool IsNegative(DoubleBits x) {
  return float_core::DoubleExponent(x) && float_core::DoubleNegative(x);
}

}  // namespace okb::math_op
