// The arctangent shared by both precisions.
#pragma once

#include <span>

#include "base/interp.h"
#include "number/float_core.h"
#include "number/math_operations.h"

namespace okb::math_op {

// The constants of one precision for the arctangent.
template <typename Bits>
struct ArctangentConstants {
  Bits one;
  Bits rootThree;
  Bits tangentFifteenDegrees;
  Bits sixthPi;
  Bits halfPi;
  std::span<const Bits> table;  // atan(y) = y * P(y^2) for 0 <= y <= tan 15 degrees
};

inline int Exponent(SingleBits x) {
  return float_core::SingleExponent(x);
}
inline int Exponent(DoubleBits x) {
  return float_core::DoubleExponent(x);
}
inline int SignOfDifference(SingleBits a, SingleBits b) {
  return float_core::SignOfSingleDifference(a, b);
}
inline int SignOfDifference(DoubleBits a, DoubleBits b) {
  return float_core::SignOfDoubleDifference(a, b);
}

// atan x in either precision. Arguments of 1 or more use atan(x) = pi/2 - atan(1/x); those
// above tan 15 degrees use atan(x) = pi/6 + atan((root3 x - 1) / (x + root3)), leaving a small
// y for the polynomial.
template <typename Bits>
Bits Arctangent(Interp& in, Bits x, const ArctangentConstants<Bits>& c) {
  bool negative = IsNegative(x);
  x = Magnitude(x);
  bool inverted = Exponent(x) >= 129;
  if (inverted) x = Divide(in, c.one, x);
  bool reduced = SignOfDifference(x, c.tangentFifteenDegrees) >= 0;
  Bits y = x;
  if (reduced) {
    y = Divide(in, Subtract(in, Multiply(in, c.rootThree, x), c.one), Add(in, x, c.rootThree));
  }
  Bits angle = Multiply(in, y, Polynomial(in, c.table, Multiply(in, y, y)));
  if (reduced) angle = Add(in, angle, c.sixthPi);
  if (inverted) angle = Subtract(in, c.halfPi, angle);
  return negative ? Negate(angle) : angle;
}

}  // namespace okb::math_op
