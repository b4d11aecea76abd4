// Scaling the accumulator by powers of ten.
#include "number/conversions.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/number_text.h"
#include "number/power_of_ten.h"

namespace okb {

namespace {

void MultiplyByDouble(Interp& in, DoubleBits factor) {
  SetSecondOperand(in, factor);
  MultiplyDouble(in);
}

void DivideByDouble(Interp& in, DoubleBits divisor) {
  SetSecondOperand(in, divisor);
  DivideDouble(in);
}

}  // namespace

void ScaleByPowerOfTen(Interp& in, int n) {
  if (n == 0) return;
  bool single = AccumulatorType(in) != kDoubleType;
  ToDouble(in);
  if (AccumulatorSign(in) == 0) {
    ZeroAccumulator(in, single ? kSingleType : kDoubleType);
    return;
  }
  if (n >= 39) {
    if (single) SetAccumulatorType(in, kSingleType);
    ReportOverflow(in, AccumulatorSign(in) < 0);
    return;
  }
  if (n > 0) {
    MultiplyByDouble(in, PowerOfTen(n));
  } else if (n >= -38) {
    DivideByDouble(in, PowerOfTen(-n));
  } else if (n >= -76) {
    DivideByDouble(in, PowerOfTen(-n - 38));
    DivideByDouble(in, PowerOfTen(38));
  } else {
    ZeroAccumulator(in, kDoubleType);
  }
  if (!single) return;
  DoubleBits result = AccumulatorDouble(in);
  if ((result & ~float_core::kDoubleSignBit) == kLargestDouble) {
    // The product overflowed and was reported already: the single result is the largest
    // single, without a second report from the rounding.
    SetAccumulatorSingle(in, static_cast<SingleBits>(result >> 32));
    return;
  }
  ToSingle(in);
}

}  // namespace okb
