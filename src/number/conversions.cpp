// Conversions between the numeric types and the unary operations on the accumulator.
#include "number/conversions.h"

#include "base/errors.h"
#include "number/accumulator.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/overflow_report.h"

namespace okb {

using namespace float_core;

namespace {

// A single or double taken apart: sign, exponent byte and the fraction with its top bit.
struct Parts {
  bool negative;
  int exponent;
  uint64_t fraction;  // with the implied top bit
  int bias;           // exponent at which the fraction is a whole number (152 or 184)
};

// Anything that is not a double is read as a single, so callers settle integers and strings first.
// A zero's fraction still gets its top bit, so the exponent has to be tested before the fraction
// is used.
Parts FloatingParts(Interp& in) {
  if (AccumulatorType(in) == kDoubleType) {
    DoubleBits bits = AccumulatorDouble(in);
    return {DoubleNegative(bits), DoubleExponent(bits), DoubleFraction(bits), 184};
  }
  SingleBits bits = AccumulatorSingle(in);
  return {SingleNegative(bits), SingleExponent(bits), SingleFraction(bits), 152};
}

void RequireNumber(Interp& in) {
  if (AccumulatorType(in) == kStringType) RaiseError(in, kTypeMismatch);
}

// Stores a whole-number magnitude (below 2^56) in the accumulator's floating type.
void StoreWholeValue(Interp& in, const Parts& parts, uint64_t magnitude) {
  // The magnitude is the value itself, so the exponent passed equals the scale each helper takes
  // off (256 or 192) and no bits are rounded away. It must not be zero, since the helpers
  // normalise by counting leading zero bits.
  if (AccumulatorType(in) == kDoubleType) {
    StoreRoundedDouble(in, parts.negative, 256, Wide{magnitude}, false);
  } else {
    StoreRoundedSingle(in, parts.negative, 192, magnitude, false);
  }
}

}  // namespace

void ToInteger(Interp& in) {
  uint8_t type = AccumulatorType(in);
  if (type == kIntegerType) return;
  if (type == kSingleType) {
    // Subscripts and integer operators convert singles all the time: no type dispatch.
    int16_t value;
    if (!RoundSingleToInteger(AccumulatorSingle(in), &value)) RaiseError(in, kOverflow);
    return SetAccumulatorInteger(in, value);
  }
  RequireNumber(in);
  Parts parts = FloatingParts(in);
  // An exponent below 128 means a magnitude under 0.5, zero included; above 144 it is at least
  // 65536. The doubles that remain are shifted by 40 to 56 bits, so shift - 1 stays valid.
  if (parts.exponent < 128) return SetAccumulatorInteger(in, 0);
  if (parts.exponent > 144) RaiseError(in, kOverflow);
  int shift = parts.bias - parts.exponent;
  uint64_t magnitude = (parts.fraction >> shift) + ((parts.fraction >> (shift - 1)) & 1);
  // The range is tested after rounding: 32767.5 becomes 32768 and overflows, while -32768.4
  // becomes -32768 and fits.
  if (magnitude > 32768 || (magnitude == 32768 && !parts.negative)) RaiseError(in, kOverflow);
  int32_t value =
      parts.negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
  SetAccumulatorInteger(in, static_cast<int16_t>(value));
}

void ToSingle(Interp& in) {
  switch (AccumulatorType(in)) {
    case kSingleType:
      return;
    case kIntegerType:
      return IntegerToSingle(in);
    case kStringType:
      RaiseError(in, kTypeMismatch);
  }
  DoubleBits bits = AccumulatorDouble(in);
  // Both formats place sign and exponent alike, so the top half of a double is already its
  // truncated single, and bit 31 is the highest bit cut off.
  SingleBits single = static_cast<SingleBits>(bits >> 32);
  if (SingleExponent(single) == 0) return SetAccumulatorSingle(in, 0);
  // Set before the rounding because the overflow exit below stores no value itself and passes on
  // only the sign.
  SetAccumulatorType(in, kSingleType);
  if (bits & 0x80000000u) {
    uint32_t fraction = SingleFraction(single) + 1;
    int exponent = SingleExponent(single);
    // Carry out of the 24 bits: 0xFFFFFF + 1 becomes 0x800000 with the exponent one higher.
    if (fraction == (1u << 24)) {
      fraction = kSingleHiddenBit;
      if (++exponent > 255) return ReportOverflow(in, SingleNegative(single));
    }
    single = MakeSingle(SingleNegative(single), exponent, fraction);
  }
  SetAccumulatorSingle(in, single);
}

void ToDouble(Interp& in) {
  switch (AccumulatorType(in)) {
    case kDoubleType:
      return;
    case kStringType:
      RaiseError(in, kTypeMismatch);
    case kIntegerType:
      IntegerToSingle(in);
      break;
  }
  SetAccumulatorDouble(in, SingleAsDouble(AccumulatorSingle(in)));
}

void IntegerToSingle(Interp& in) {
  SetAccumulatorSingle(in, SingleFromInteger(AccumulatorInteger(in)));
}

void AbsoluteValue(Interp& in) {
  switch (AccumulatorType(in)) {
    case kStringType:
      return;
    case kIntegerType: {
      int32_t value = AccumulatorInteger(in);
      if (value >= 0) return;
      if (value == -32768) return SetAccumulatorSingle(in, SingleFromInteger(32768));
      return SetAccumulatorInteger(in, static_cast<int16_t>(-value));
    }
    default:
      // The sign is the top bit of the byte just below the exponent in both floating types, so one
      // mask serves both.
      in.mem[fv::NumericAccumulator + 2] &= 0x7F;
  }
}

void SignOfAccumulator(Interp& in) {
  SetAccumulatorInteger(in, static_cast<int16_t>(AccumulatorSign(in)));
}

void FloorAccumulator(Interp& in) {
  uint8_t type = AccumulatorType(in);
  if (type == kIntegerType) return;
  RequireNumber(in);
  Parts parts = FloatingParts(in);
  if (parts.exponent == 0 || parts.exponent >= parts.bias) return;
  int shift = parts.bias - parts.exponent;
  // For -2.5 the fraction is 0xA00000 and the shift 22: (0xA00000 - 1) >> 22 is 2, plus 1 is 3,
  // giving -3. For -2 the same steps give 1 + 1, so a whole value stays as it is.
  uint64_t magnitude;
  if (!parts.negative) {
    magnitude = shift >= 64 ? 0 : parts.fraction >> shift;
    if (magnitude == 0) return ZeroAccumulator(in, type);
  } else {
    // Rounding the magnitude up: one less before the shift, one more after it.
    magnitude = (shift >= 64 ? 0 : (parts.fraction - 1) >> shift) + 1;
  }
  StoreWholeValue(in, parts, magnitude);
}

void TruncateAccumulator(Interp& in) {
  if (AccumulatorType(in) == kIntegerType) return;
  RequireNumber(in);
  if (AccumulatorSign(in) >= 0) return FloorAccumulator(in);
  // With the sign flipped, rounding down drops the fraction: -2.5 goes through 2.5 and 2 to -2.
  in.mem[fv::NumericAccumulator + 2] ^= 0x80;
  FloorAccumulator(in);
  // A value such as -0.5 has become zero here and must not get a sign bit back.
  if (AccumulatorSign(in) != 0) in.mem[fv::NumericAccumulator + 2] ^= 0x80;
}

int32_t FloorSingleToInteger(Interp& in) {
  SingleBits bits = AccumulatorSingle(in);
  int exponent = SingleExponent(bits);
  if (exponent == 0) return 0;
  int32_t fraction = static_cast<int32_t>(SingleFraction(bits));
  int shift = 152 - exponent;
  if (shift <= 0) return SingleNegative(bits) ? -fraction : fraction;
  // The magnitude is under 0.5 here; leaving early also keeps the 32-bit shifts below within 24
  // places.
  if (shift > 24) return SingleNegative(bits) ? -1 : 0;
  if (!SingleNegative(bits)) return fraction >> shift;
  return -(((fraction - 1) >> shift) + 1);
}

}  // namespace okb
