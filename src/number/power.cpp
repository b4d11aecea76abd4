// The ^ operator.
#include "number/power.h"

#include <cstring>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "number/accumulator.h"
#include "number/math_double.h"
#include "number/math_operations.h"
#include "number/math_single.h"
#include "number/overflow_report.h"

namespace okb {

using float_core::DoubleExponent;
using float_core::DoubleFraction;
using float_core::SingleExponent;
using float_core::SingleFraction;
using math_op::IsNegative;
using math_op::Magnitude;
using math_op::Multiply;
using math_op::Negate;

namespace {

// Whether a floating value is a whole number, and the parity of its whole part. A value with
// no fraction bits left (2^23 or more for a single, 2^55 for a double) is whole; from 2^24
// (2^56) on it is even.
struct Wholeness {
  bool whole;
  bool odd;
};

Wholeness SingleWholeness(SingleBits y) {
  int exponent = SingleExponent(y);
  if (exponent <= 128) return {exponent == 0, false};
  if (exponent > 152) return {true, false};
  uint32_t fraction = SingleFraction(y);
  int fractionBits = 152 - exponent;
  uint32_t fractionMask = (uint32_t{1} << fractionBits) - 1;
  return {(fraction & fractionMask) == 0, ((fraction >> fractionBits) & 1) != 0};
}

Wholeness DoubleWholeness(DoubleBits y) {
  int exponent = DoubleExponent(y);
  if (exponent <= 128) return {exponent == 0, false};
  if (exponent > 184) return {true, false};
  uint64_t fraction = DoubleFraction(y);
  int fractionBits = 184 - exponent;
  uint64_t fractionMask = (uint64_t{1} << fractionBits) - 1;
  return {(fraction & fractionMask) == 0, ((fraction >> fractionBits) & 1) != 0};
}

// Binary powering: one squaring per bit of n and one product per set bit, each rounded. The
// first product is by one, which is exact and cannot overflow, so the result starts as the
// power of the lowest set bit.
template <typename Bits>
Bits RaiseToWholePower(Interp& in, Bits x, uint32_t n, Bits one) {
  if (n == 0) return one;
  while (!(n & 1)) {
    x = Multiply(in, x, x);
    n >>= 1;
  }
  Bits result = x;
  for (;;) {
    n >>= 1;
    if (n == 0) return result;
    x = Multiply(in, x, x);
    if (n & 1) result = Multiply(in, result, x);
  }
}

SingleBits PowerSingle(Interp& in, SingleBits x, SingleBits y) {
  if (SingleExponent(y) == 0) return kSingleOne;
  if (SingleExponent(x) == 0) {
    if (!IsNegative(y)) return kSingleZero;
    SetAccumulatorSingle(in, x);
    ReportDivisionByZero(in, false);
    return AccumulatorSingle(in);
  }
  Wholeness wholeness = SingleWholeness(y);
  if (IsNegative(x) && (!wholeness.whole || SingleExponent(y) >= 153)) {
    RaiseError(in, kIllegalFunctionCall);
  }
  SingleBits count = Magnitude(y);
  SingleBits power;
  if (wholeness.whole && SingleExponent(count) <= 143) {
    uint32_t n = SingleFraction(count) >> (152 - SingleExponent(count));
    power = RaiseToWholePower(in, x, n, kSingleOne);
  } else {
    power = SingleExponential(in, Multiply(in, count, SingleLogarithm(in, Magnitude(x))));
    if (IsNegative(x) && wholeness.odd) power = Negate(power);
  }
  if (!IsNegative(y)) return power;
  if (SingleExponent(power) == 0) {
    // The power underflowed: its reciprocal is beyond the range.
    SetAccumulatorSingle(in, power);
    ReportOverflow(in, IsNegative(x) && wholeness.odd);
    return AccumulatorSingle(in);
  }
  return math_op::Divide(in, kSingleOne, power);
}

DoubleBits PowerDouble(Interp& in, DoubleBits x, DoubleBits y) {
  if (DoubleExponent(y) == 0) return kDoubleOne;
  if (DoubleExponent(x) == 0) {
    if (IsNegative(y)) RaiseError(in, kDivisionByZero);
    return kDoubleZero;
  }
  Wholeness wholeness = DoubleWholeness(y);
  if (!wholeness.whole) {
    if (IsNegative(x)) RaiseError(in, kIllegalFunctionCall);
    return DoubleExponential(in, Multiply(in, y, DoubleLogarithm(in, x)));
  }
  DoubleBits count = Magnitude(y);
  if (DoubleExponent(count) <= 143) {
    uint32_t n = static_cast<uint32_t>(DoubleFraction(count) >> (184 - DoubleExponent(count)));
    DoubleBits power = RaiseToWholePower(in, x, n, kDoubleOne);
    if (!IsNegative(y)) return power;
    if (DoubleExponent(power) == 0) {
      SetAccumulatorDouble(in, power);
      ReportOverflow(in, IsNegative(x) && wholeness.odd);
      return AccumulatorDouble(in);
    }
    return math_op::Divide(in, kDoubleOne, power);
  }
  if (IsNegative(x) && DoubleExponent(count) >= 185) RaiseError(in, kIllegalFunctionCall);
  DoubleBits power = DoubleExponential(in, Multiply(in, y, DoubleLogarithm(in, Magnitude(x))));
  return IsNegative(x) && wholeness.odd ? Negate(power) : power;
}

}  // namespace

void PowerAccumulator(Interp& in, uint16_t leftOperandAddress) {
  uint8_t type = AccumulatorType(in);
  if (type == kStringType) RaiseError(in, kTypeMismatch);
  SetOverflowNoticeState(in, 1);
  if (type == kDoubleType && in.mem[fv::DoublePrecisionFunctionsFlag] != 0) {
    DoubleBits base;
    std::memcpy(&base, in.mem.At(leftOperandAddress), 8);
    SetAccumulatorDouble(in, PowerDouble(in, base, AccumulatorDouble(in)));
  } else {
    // Both operands as singles, the base left in the accumulator as the conversion leaves it.
    SingleBits exponent, base;
    if (type == kSingleType) {
      exponent = AccumulatorSingle(in);
      std::memcpy(&base, in.mem.At(leftOperandAddress), 4);
      SetAccumulatorSingle(in, base);
    } else {
      ConvertAccumulator(in, kSingleType);
      exponent = AccumulatorSingle(in);
      LoadAccumulator(in, type, leftOperandAddress);
      ConvertAccumulator(in, kSingleType);
      base = AccumulatorSingle(in);
    }
    SetAccumulatorSingle(in, PowerSingle(in, base, exponent));
  }
  SetOverflowNoticeState(in, 0);
}

}  // namespace okb
