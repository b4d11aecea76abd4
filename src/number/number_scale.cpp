// Scaling the accumulator by powers of ten.
#include <bit>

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

// whole * 2^(96 - bits of whole) / kDivisor, truncated, and whether a remainder is left. The
// dividend is a 64-bit word with 32 zero bits below it, so two divisions of 64 bits (by a
// constant: multiplications) give the quotient.
template <uint32_t kDivisor>
float_core::Wide ShiftedQuotient(uint32_t whole, bool* remainder) {
  uint64_t dividend = static_cast<uint64_t>(whole) << std::countl_zero(whole) << 32;
  uint64_t high = dividend / kDivisor;
  uint64_t rest = (dividend % kDivisor) << 32;
  *remainder = rest % kDivisor != 0;
  return float_core::Wide{high} << 32 | rest / kDivisor;
}

}  // namespace

void ScaleWholeSingleDown(Interp& in, uint32_t whole, int places) {
  bool remainder = false;
  float_core::Wide quotient;
  switch (places) {
    case 1:
      quotient = ShiftedQuotient<10>(whole, &remainder);
      break;
    case 2:
      quotient = ShiftedQuotient<100>(whole, &remainder);
      break;
    case 3:
      quotient = ShiftedQuotient<1000>(whole, &remainder);
      break;
    case 4:
      quotient = ShiftedQuotient<10000>(whole, &remainder);
      break;
    case 5:
      quotient = ShiftedQuotient<100000>(whole, &remainder);
      break;
    case 6:
      quotient = ShiftedQuotient<1000000>(whole, &remainder);
      break;
    default:
      quotient = ShiftedQuotient<10000000>(whole, &remainder);
      break;
  }
  // The division's operand stays in its register; its quotient has the bits and the remainder
  // of this one, more bits of it below (the rounding to 56 bits reads the same value).
  SetSecondOperand(in, PowerOfTen(places));
  int bits = 32 - std::countl_zero(whole);
  float_core::StoreRoundedDouble(in, false, bits + 160, quotient, remainder);
  ToSingle(in);
}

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
