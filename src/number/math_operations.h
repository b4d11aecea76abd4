// The arithmetic of number/ in value form, for the mathematical functions.
#pragma once

#include <array>
#include <span>
#include <utility>

#include "number/accumulator.h"
#include "number/conversions.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/single_arithmetic.h"
#include "number/single_values.h"

// The arithmetic of number/ in value form, for the mathematical functions: each operation
// rounds as the arithmetic rounds and hands back the result's bytes; overflow and the notices
// are the arithmetic's own, made by its accumulator routines.
namespace okb::math_op {

// The single steps are computed on host words and only the function's result is stored: the
// accumulator routines would write each step's value there, and each write is overwritten by the
// next one and the last by the result. A step that overflows or divides by zero takes the routine,
// which makes its report with the accumulator as the report leaves it.
[[gnu::always_inline]] inline SingleBits Add(Interp& in, SingleBits a, SingleBits b) {
  float_core::SingleResult sum = float_core::SingleSumValue(a, b);
  if (sum.overflow) [[unlikely]]
    return AddSingles(in, a, b);
  return sum.bits;
}
inline SingleBits Subtract(Interp& in, SingleBits a, SingleBits b) {
  return Add(in, a, b ^ float_core::kSingleSignBit);
}
[[gnu::always_inline]] inline SingleBits Multiply(Interp& in, SingleBits a, SingleBits b) {
  float_core::SingleResult product = float_core::SingleProductValue(a, b);
  if (product.overflow) [[unlikely]]
    return MultiplySingles(in, a, b);
  return product.bits;
}
inline SingleBits Divide(Interp& in, SingleBits a, SingleBits b) {
  if (float_core::SingleExponent(b) == 0) [[unlikely]]
    return DivideSingles(in, a, b);
  float_core::SingleResult quotient = float_core::SingleQuotientValue(a, b);
  if (quotient.overflow) [[unlikely]]
    return DivideSingles(in, a, b);
  return quotient.bits;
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
// The same for a table of constants whose length is known: the steps unrolled, each with its
// coefficient in place.
template <size_t N>
[[gnu::always_inline]] inline SingleBits Polynomial(Interp& in,
                                                    const std::array<SingleBits, N>& table,
                                                    SingleBits x) {
  SingleBits sum = table[0];
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((sum = Add(in, Multiply(in, sum, x), table[I + 1])), ...);
  }
  (std::make_index_sequence<N - 1>{});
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
