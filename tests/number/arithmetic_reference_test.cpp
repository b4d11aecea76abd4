// The arithmetic routines against the step-by-step routines they replaced, on edge operands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <random>
#include <utility>

#include "base/errors.h"
#include "number/arithmetic.h"
#include "number/conversions.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/integer_arithmetic.h"
#include "number/overflow_report.h"
#include "number/single_arithmetic.h"
#include "number_test_support.h"

namespace okb::number_test {
namespace {

using float_core::MakeDouble;
using float_core::MakeSingle;

// The routines as they were first written: each alignment step and each rounding step one at a
// time, every result stored into the accumulator as it is formed. The faster routines must
// leave exactly the same bytes, types and reports.
namespace reference {

using namespace float_core;

// Returns the fraction with eight guard bits below it, moved down by places. Bit 5 of the guard
// byte is sticky: once a set bit passes below it, 0x20 stays set, so AddSingles can tell an exact
// half from slightly more. The fraction 0x800001 moved 4 places gives 0x08000010, and the sticky
// bit makes that 0x08000030.
uint32_t AlignSingleFraction(uint32_t fraction, int places) {
  uint32_t value = fraction << 8;
  for (; places >= 8; places -= 8) {
    // A whole-byte step has to look at the low byte before it goes: lost catches the bits that
    // fall off, and 0x1F catches those that land below the sticky bit.
    bool lost = (value & 0xFF) != 0;
    value >>= 8;
    if (lost || (value & 0x1F)) value |= 0x20;
  }
  for (; places > 0; --places) {
    value >>= 1;
    if (value & 0x10) value |= 0x20;
  }
  return value;
}

// Puts the operand with the larger exponent first, aligns the other to it, adds or subtracts the
// 32-bit values, then normalises and rounds. Subtraction also comes here, with the right operand's
// sign bit flipped. If one operand is zero, the other is stored bit for bit.
void AddSingles(Interp& in, SingleBits a, SingleBits b) {
  int ea = SingleExponent(a), eb = SingleExponent(b);
  if (ea == 0) return SetAccumulatorSingle(in, b);
  if (eb == 0) return SetAccumulatorSingle(in, a);
  if (ea < eb) {
    std::swap(a, b);
    std::swap(ea, eb);
  }
  int places = ea - eb;
  // From 25 places on, b is less than half of a's lowest place, so a is stored as it stands. At 24
  // places b still amounts to a half or more.
  if (places >= 25) return SetAccumulatorSingle(in, a);
  // The reports below are handed just a sign, so the accumulator must have its type before one of
  // them can be reached.
  SetAccumulatorType(in, kSingleType);
  uint32_t larger = SingleFraction(a) << 8;
  uint32_t smaller = AlignSingleFraction(SingleFraction(b), places);
  bool negative = SingleNegative(a);
  int exponent = ea;
  uint32_t value;
  if (SingleNegative(a) == SingleNegative(b)) {
    uint64_t sum = uint64_t{larger} + smaller;
    value = static_cast<uint32_t>(sum);
    // A carry out of bit 31 moves the sum down one place. For 1 + 1, 0x80000000 is added twice,
    // comes back as 0x80000000, and the exponent goes from 129 to 130.
    if (sum >> 32) {
      value = static_cast<uint32_t>(sum >> 1);
      if (++exponent > 255) return ReportOverflow(in, negative);
    }
  } else {
    value = larger - smaller;
    // The difference can turn negative just when the exponents are equal and b has the larger
    // fraction. It is then negated modulo 2^32 and the sign is turned round.
    if (smaller > larger) {
      value = 0u - value;
      negative = !negative;
    }
  }
  // This must come before the shift: countl_zero of 0 is 32, and shifting a 32-bit value by 32 is
  // undefined.
  if (value == 0) return SetAccumulatorSingle(in, 0);
  int shift = std::countl_zero(value);
  value <<= shift;
  exponent -= shift;
  // Exponent byte 0 stands for zero, so a result that needs it or anything lower is stored as
  // zero, without a report.
  if (exponent <= 0) return SetAccumulatorSingle(in, 0);
  uint32_t fraction = value >> 8;
  // The top three guard bits decide the rounding. Below 0x80 the fraction is cut, above it goes
  // up, and at exactly 0x80 it goes to the even neighbour: 0x800001 becomes 0x800002, while
  // 0x800002 becomes 0x800003 and drops back to 0x800002.
  uint32_t guard = value & 0xE0;
  if (guard >= 0x80) {
    ++fraction;
    if (guard == 0x80) fraction &= ~1u;
    // Rounding 0xFFFFFF up gives 2^24, one bit too wide. The fraction goes back to its top bit
    // alone and the exponent takes the carry, which can overflow in turn.
    if (fraction == (1u << 24)) {
      fraction = kSingleHiddenBit;
      if (++exponent > 255) return ReportOverflow(in, negative);
    }
  }
  SetAccumulatorSingle(in, MakeSingle(negative, exponent, fraction));
}

// Normalises m so that its top bit is bit 63, lowers the exponent by the same shift and rounds the
// upper 24 bits to nearest, ties to even. m must not be zero, as the shift would then be 64.
// sticky says that a nonzero remainder lies below m, so what looks like a tie is more than a half
// and goes up.
void StoreRoundedSingle(Interp& in, bool negative, int exponent, uint64_t m, bool sticky) {
  SetAccumulatorType(in, kSingleType);
  int shift = std::countl_zero(m);
  m <<= shift;
  exponent -= shift;
  if (exponent <= 0) return SetAccumulatorSingle(in, 0);
  uint64_t fraction = m >> 40;
  uint64_t rest = m & ((uint64_t{1} << 40) - 1);
  constexpr uint64_t kHalf = uint64_t{1} << 39;
  if (rest > kHalf || (rest == kHalf && (sticky || (fraction & 1)))) {
    if (++fraction == (uint64_t{1} << 24)) {
      fraction = kSingleHiddenBit;
      ++exponent;
    }
  }
  // Overflow is tested after rounding because the carry above can take the exponent from 255 to
  // 256.
  if (exponent > 255) return ReportOverflow(in, negative);
  SetAccumulatorSingle(in, MakeSingle(negative, exponent, static_cast<uint32_t>(fraction)));
}

// Multiplies left by the accumulator. Of the 48-bit product the upper 32 bits are kept; the lower
// 16 have no say in the rounding.
void MultiplySingle(Interp& in, SingleBits left) {
  SingleBits right = AccumulatorSingle(in);
  SetAccumulatorType(in, kSingleType);
  int ea = SingleExponent(left), eb = SingleExponent(right);
  if (ea == 0 || eb == 0) return SetAccumulatorSingle(in, 0);
  bool negative = SingleNegative(left) != SingleNegative(right);
  uint32_t top =
      static_cast<uint32_t>((uint64_t{SingleFraction(left)} * SingleFraction(right)) >> 16);
  // Each exponent carries an offset of 128, so one of the two is taken off. The product's top bit
  // is in place or one below it, hence at most one shift: 1 * 1 starts with 129 + 129 - 128 = 130
  // and top 0x40000000, and ends at exponent 129.
  int exponent = ea + eb - 128;
  if (!(top & 0x80000000u)) {
    top <<= 1;
    --exponent;
  }
  if (exponent > 255) return ReportOverflow(in, negative);
  // The test comes before rounding, so an exponent of 0 gives zero even where rounding up would
  // have carried it to 1.
  if (exponent < 1) return SetAccumulatorSingle(in, 0);
  uint32_t fraction = top >> 8;
  uint32_t guard = top & 0xE0;
  if (guard >= 0x80) {
    ++fraction;
    if (guard == 0x80) fraction &= ~1u;
    if (fraction == (1u << 24)) {
      fraction = kSingleHiddenBit;
      if (++exponent > 255) return ReportOverflow(in, negative);
    }
  }
  SetAccumulatorSingle(in, MakeSingle(negative, exponent, fraction));
}

void DivideSingle(Interp& in, SingleBits left) {
  SingleBits right = AccumulatorSingle(in);
  SetAccumulatorType(in, kSingleType);
  int ea = SingleExponent(left), eb = SingleExponent(right);
  // The divisor is tested first, so 0 / 0 is reported and does not give a plain zero. A zero
  // dividend counts as positive whatever its leftover sign bit says.
  if (eb == 0) return ReportDivisionByZero(in, ea != 0 && SingleNegative(left));
  if (ea == 0) return SetAccumulatorSingle(in, 0);
  // The shift fills 63 of the 64 bits and leaves a quotient of 39 or 40 bits, at least 15 more
  // than the fraction needs. The 153 fits the later normalising: for 1 / 1 the quotient 2^39 is
  // shifted by 24, and 129 - 129 + 153 - 24 = 129.
  uint64_t dividend = uint64_t{SingleFraction(left)} << 39;
  uint32_t divisor = SingleFraction(right);
  reference::StoreRoundedSingle(in, SingleNegative(left) != SingleNegative(right), ea - eb + 153,
                                dividend / divisor, dividend % divisor != 0);
}

// Maps a single to an integer that sorts the same way. With the sign bit cleared, the exponent
// byte lies above the fraction, so a larger magnitude gives a larger number. The key needs 64 bits
// because exponents from 128 up set bit 31. Exponent 0 gives 0, whatever the other bytes hold.
int64_t SingleOrderKey(SingleBits bits) {
  if (SingleExponent(bits) == 0) return 0;
  int64_t magnitude = bits & ~kSingleSignBit;
  return SingleNegative(bits) ? -magnitude : magnitude;
}

int SignOfSingleDifference(SingleBits a, SingleBits b) {
  int64_t ka = SingleOrderKey(a), kb = SingleOrderKey(b);
  return (ka > kb) - (ka < kb);
}

// Like SingleOrderKey, but halved, since a magnitude can fill all 64 bits and the key is signed.
// Two neighbouring values of one sign can therefore share a key, so SignOfDoubleDifference
// compares such pairs itself.
int64_t DoubleOrderKey(DoubleBits bits) {
  if (DoubleExponent(bits) == 0) return 0;
  int64_t magnitude = static_cast<int64_t>((bits & ~kDoubleSignBit) >> 1);
  return DoubleNegative(bits) ? -magnitude : magnitude;
}

int SignOfDoubleDifference(DoubleBits a, DoubleBits b) {
  // Nonzero operands of one sign are compared on all their bits, with the order reversed for
  // negatives. The pairs that remain have a zero or two different signs, where the bit missing
  // from the key cannot change the answer.
  if (DoubleExponent(a) != 0 && DoubleExponent(b) != 0 && DoubleNegative(a) == DoubleNegative(b)) {
    uint64_t ma = a & ~kDoubleSignBit, mb = b & ~kDoubleSignBit;
    int order = (ma > mb) - (ma < mb);
    return DoubleNegative(a) ? -order : order;
  }
  int64_t ka = DoubleOrderKey(a), kb = DoubleOrderKey(b);
  return (ka > kb) - (ka < kb);
}

// Works from the bit length: 10 has length 4, so the exponent is 132 and the fraction 10 << 20 =
// 0xA00000. Up to 24 bits are exact; longer values round to nearest, ties to even. 16777219 has
// length 25 and drops exactly a half, so the odd fraction 0x800001 goes up to 0x800002, which is
// 16777220.
SingleBits SingleFromInteger(int32_t value) {
  if (value == 0) return 0;
  bool negative = value < 0;
  // Negating as unsigned also holds for the most negative int32_t, whose magnitude does not fit
  // the signed type.
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  int length = 32 - std::countl_zero(magnitude);
  if (length <= 24) return MakeSingle(negative, 128 + length, magnitude << (24 - length));
  int dropped = length - 24;
  uint32_t fraction = magnitude >> dropped;
  uint32_t rest = magnitude & ((1u << dropped) - 1);
  uint32_t half = 1u << (dropped - 1);
  if (rest > half || (rest == half && (fraction & 1) != 0)) {
    if (++fraction == 1u << 24) {
      fraction >>= 1;
      ++length;
    }
  }
  return MakeSingle(negative, 128 + length, fraction);
}

// Rounds the accumulator to a 16-bit integer, halves away from zero. A value out of range raises
// kOverflow directly, not through ReportOverflow, and the accumulator keeps its old value and
// type.
void ToInteger(Interp& in) {
  uint8_t type = AccumulatorType(in);
  if (type == kIntegerType) return;
  if (type == kStringType) RaiseError(in, kTypeMismatch);
  bool negative;
  int exponent, bias;
  uint64_t fraction;
  if (type == kDoubleType) {
    DoubleBits bits = AccumulatorDouble(in);
    negative = DoubleNegative(bits), exponent = DoubleExponent(bits);
    fraction = DoubleFraction(bits), bias = 184;
  } else {
    SingleBits bits = AccumulatorSingle(in);
    negative = SingleNegative(bits), exponent = SingleExponent(bits);
    fraction = SingleFraction(bits), bias = 152;
  }
  // Below exponent 128 the magnitude is under a half and rounds to 0; above 144 it is at least
  // 65536. With both ruled out, the shift below stays between 8 and 56.
  if (exponent < 128) return SetAccumulatorInteger(in, 0);
  if (exponent > 144) RaiseError(in, kOverflow);
  // bias is 128 plus the width of the fraction, so shift counts the bits behind the binary point,
  // and adding the highest of them rounds. 2.5 has exponent 130 and fraction 0xA00000: the shift
  // is 22, the whole part 2 and the next bit 1, which gives 3.
  int shift = bias - exponent;
  uint64_t magnitude = (fraction >> shift) + ((fraction >> (shift - 1)) & 1);
  // A magnitude of 32768 fits with a minus sign alone, so -32768.4 converts while 32767.5 raises
  // the error.
  if (magnitude > 32768 || (magnitude == 32768 && !negative)) RaiseError(in, kOverflow);
  int32_t value = negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
  SetAccumulatorInteger(in, static_cast<int16_t>(value));
}

// Integers reach double by way of single, which loses nothing because 16 bits fit into 24. Equal
// types return before the string test, so a string may be converted to a string.
void ConvertAccumulator(Interp& in, uint8_t type) {
  uint8_t current = AccumulatorType(in);
  if (current == type) return;
  if (current == kStringType || type == kStringType) RaiseError(in, kTypeMismatch);
  if (type == kIntegerType) return reference::ToInteger(in);
  if (current == kIntegerType)
    SetAccumulatorSingle(in, reference::SingleFromInteger(AccumulatorInteger(in)));
  if (type == kDoubleType) {
    if (AccumulatorType(in) == kSingleType) {
      SetAccumulatorDouble(in, SingleAsDouble(AccumulatorSingle(in)));
    }
    return;
  }
  if (AccumulatorType(in) == kSingleType) return;
  DoubleBits bits = AccumulatorDouble(in);
  // The upper half of a double has the layout of a single, so shifting by 32 cuts the value and
  // the lower half is needed just for rounding.
  SingleBits single = static_cast<SingleBits>(bits >> 32);
  if (SingleExponent(single) == 0) return SetAccumulatorSingle(in, 0);
  SetAccumulatorType(in, kSingleType);
  // The highest dropped bit decides alone, so an exact half goes up even from an even fraction,
  // unlike the ties in AddSingles.
  if (bits & 0x80000000u) {
    uint32_t fraction = SingleFraction(single) + 1;
    int exponent = SingleExponent(single);
    if (fraction == (1u << 24)) {
      fraction = kSingleHiddenBit;
      if (++exponent > 255) return ReportOverflow(in, SingleNegative(single));
    }
    single = MakeSingle(SingleNegative(single), exponent, fraction);
  }
  SetAccumulatorSingle(in, single);
}

// Expects the fraction already shifted up by 8. A whole-byte step differs from the one in
// AlignSingleFraction: of the byte that goes it keeps bit 5, in the same position, and the other
// bits leave no mark. The one-place steps gather the sticky bit as they do there.
uint64_t AlignDoubleFraction(uint64_t value, int shift) {
  for (; shift >= 8; shift -= 8) {
    uint64_t keptSticky = value & 0x20;
    value = (value >> 8) | keptSticky;
  }
  for (; shift > 0; --shift) {
    value >>= 1;
    if (value & 0x10) value |= 0x20;
  }
  return value;
}

void AddDoubles(Interp& in, DoubleBits a, DoubleBits b) {
  int ea = DoubleExponent(a), eb = DoubleExponent(b);
  if (ea == 0) return SetAccumulatorDouble(in, b);
  if (eb == 0) return SetAccumulatorDouble(in, a);
  if (ea < eb) {
    std::swap(a, b);
    std::swap(ea, eb);
  }
  int shift = ea - eb;
  // As with 25 for singles, this is one more than the width of the fraction: b is then less than
  // half of a's lowest place.
  if (shift >= 57) return SetAccumulatorDouble(in, a);
  SetAccumulatorType(in, kDoubleType);
  uint64_t larger = DoubleFraction(a) << 8;
  uint64_t smaller = AlignDoubleFraction(DoubleFraction(b) << 8, shift);
  bool negative = DoubleNegative(a);
  int exponent = ea;
  uint64_t sum;
  if (DoubleNegative(a) == DoubleNegative(b)) {
    sum = larger + smaller;
    // Fraction and guard bits fill the whole 64-bit word, so a carry shows as a sum that has
    // wrapped round below its operand. The lost bit is put back as bit 63.
    if (sum < larger) {
      sum = (sum >> 1) | (uint64_t{1} << 63);
      if (++exponent > 255) return ReportOverflow(in, negative);
    }
  } else if (larger >= smaller) {
    sum = larger - smaller;
  } else {
    sum = smaller - larger;
    negative = !negative;
  }
  if (sum == 0) return SetAccumulatorDouble(in, 0);
  int normalise = std::countl_zero(sum);
  sum <<= normalise;
  exponent -= normalise;
  if (exponent <= 0) return SetAccumulatorDouble(in, 0);
  uint64_t fraction = sum >> 8;
  // All eight guard bits count here, where AddSingles looks at three.
  uint64_t guard = sum & 0xFF;
  if (guard >= 0x80) {
    ++fraction;
    if (guard == 0x80) fraction &= ~uint64_t{1};
    if (fraction == (uint64_t{1} << 56)) {
      fraction = kDoubleHiddenBit;
      if (++exponent > 255) return ReportOverflow(in, negative);
    }
  }
  SetAccumulatorDouble(in, MakeDouble(negative, exponent, fraction));
}

// The 128-bit counterpart of StoreRoundedSingle: the upper 56 bits are kept and the lower 72, with
// sticky, decide the rounding. Here too m must not be zero.
void StoreRoundedDouble(Interp& in, bool negative, int exponent, Wide m, bool sticky) {
  SetAccumulatorType(in, kDoubleType);
  uint64_t high = static_cast<uint64_t>(m >> 64);
  int shift = high ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(m));
  m <<= shift;
  exponent -= shift;
  if (exponent <= 0) return SetAccumulatorDouble(in, 0);
  uint64_t fraction = static_cast<uint64_t>(m >> 72);
  Wide rest = m & ((Wide{1} << 72) - 1);
  const Wide kHalf = Wide{1} << 71;
  if (rest > kHalf || (rest == kHalf && (sticky || (fraction & 1)))) {
    if (++fraction == (uint64_t{1} << 56)) {
      fraction = kDoubleHiddenBit;
      ++exponent;
    }
  }
  if (exponent > 255) return ReportOverflow(in, negative);
  SetAccumulatorDouble(in, MakeDouble(negative, exponent, fraction));
}

void MultiplyDoubles(Interp& in) {
  DoubleBits left = AccumulatorDouble(in), right = SecondOperandDouble(in);
  int ea = DoubleExponent(left), eb = DoubleExponent(right);
  if (ea == 0 || eb == 0) return SetAccumulatorDouble(in, 0);
  // The whole 112-bit product goes into the rounding, so there is no remainder and sticky is
  // false. The shift by 16 moves it to the top of the 128 bits, where ea + eb - 128 is its
  // exponent.
  Wide product = Wide{DoubleFraction(left)} * DoubleFraction(right);
  reference::StoreRoundedDouble(in, DoubleNegative(left) != DoubleNegative(right), ea + eb - 128,
                                product << 16, false);
}

void DivideDoubles(Interp& in) {
  DoubleBits left = AccumulatorDouble(in), right = SecondOperandDouble(in);
  SetAccumulatorType(in, kDoubleType);
  int ea = DoubleExponent(left), eb = DoubleExponent(right);
  if (eb == 0) {
    // The sign bit of the zero divisor takes part, unlike in DivideSingle: 1 divided by a zero
    // whose sign bit is set is reported as negative.
    return ReportDivisionByZero(in, (ea != 0 && DoubleNegative(left)) != DoubleNegative(right));
  }
  if (ea == 0) return SetAccumulatorDouble(in, 0);
  // The quotient has 71 or 72 bits. For 1 / 1 it is 2^71, which is shifted by 56 when normalised,
  // and 129 - 129 + 185 - 56 = 129.
  Wide dividend = Wide{DoubleFraction(left)} << 71;
  uint64_t divisor = DoubleFraction(right);
  reference::StoreRoundedDouble(in, DoubleNegative(left) != DoubleNegative(right), ea - eb + 185,
                                dividend / divisor, dividend % divisor != 0);
}

void SetIntegerOrSingle(Interp& in, int32_t value) {
  if (value >= -32768 && value <= 32767)
    return SetAccumulatorInteger(in, static_cast<int16_t>(value));
  SetAccumulatorSingle(in, reference::SingleFromInteger(value));
}

// Works in 32 bits, where no operation on two 16-bit operands overflows, and then picks the type
// of the result. Division with / uses singles from the start, so it gives a single even when the
// quotient is whole.
void IntegerArithmetic(Interp& in, ArithmeticOp op, int16_t left, int16_t right) {
  switch (op) {
    case ArithmeticOp::kAdd:
      return reference::SetIntegerOrSingle(in, int32_t{left} + right);
    case ArithmeticOp::kSubtract:
      // Taking away -32768 goes through a single and back, so the result has to fit: from -1 it
      // gives 32767, while from 0 it gives 32768 and raises kOverflow with that single still in
      // the accumulator. Other differences may leave the integer range and become singles.
      if (right == -32768) {
        SetAccumulatorSingle(in, reference::SingleFromInteger(int32_t{left} + 32768));
        return reference::ToInteger(in);
      }
      return reference::SetIntegerOrSingle(in, int32_t{left} - right);
    case ArithmeticOp::kMultiply: {
      int32_t product = int32_t{left} * right;
      if (product >= -32768 && product <= 32767) {
        return SetAccumulatorInteger(in, static_cast<int16_t>(product));
      }
      // MultiplySingle reads its right factor from the accumulator, so that one is stored first.
      // Both factors are exact as singles; a product longer than 24 bits is rounded there.
      SetAccumulatorSingle(in, reference::SingleFromInteger(right));
      return reference::MultiplySingle(in, reference::SingleFromInteger(left));
    }
    case ArithmeticOp::kDivide:
      SetAccumulatorSingle(in, reference::SingleFromInteger(right));
      return reference::DivideSingle(in, reference::SingleFromInteger(left));
    case ArithmeticOp::kIntegerDivide:
      if (right == 0) {
        // The report leaves a single and not an integer, so the type has to change before it.
        SetAccumulatorType(in, kSingleType);
        return ReportDivisionByZero(in, left < 0);
      }
      return reference::SetIntegerOrSingle(in, int32_t{left} / right);
    default:
      // Equal operands are settled before the test for zero, so 0 MOD 0 gives 0 without a report.
      // Otherwise the remainder takes the sign of the left operand.
      if (left == right) return SetAccumulatorInteger(in, 0);
      if (right == 0) {
        SetAccumulatorType(in, kSingleType);
        return ReportDivisionByZero(in, left < 0);
      }
      return SetAccumulatorInteger(in, static_cast<int16_t>(int32_t{left} % right));
  }
}

// Combines the left operand at leftAddress with the right one in the accumulator. The left one is
// read in the accumulator's type, so both must already be of one type.
void ApplyArithmetic(Interp& in, ArithmeticOp op, uint16_t leftAddress) {
  uint8_t type = AccumulatorType(in);
  if (type == kStringType) RaiseError(in, kTypeMismatch);
  if (op == ArithmeticOp::kIntegerDivide || op == ArithmeticOp::kModulo) {
    // The right operand is converted first, so it raises the error if both are out of range. It is
    // saved before LoadAccumulator overwrites it, and type, read before the conversion, still
    // tells how the left operand is stored.
    reference::ToInteger(in);
    int16_t right = AccumulatorInteger(in);
    LoadAccumulator(in, type, leftAddress);
    reference::ToInteger(in);
    return reference::IntegerArithmetic(in, op, AccumulatorInteger(in), right);
  }
  if (type == kIntegerType) {
    return reference::IntegerArithmetic(in, op, static_cast<int16_t>(in.mem.Word(leftAddress)),
                                        AccumulatorInteger(in));
  }
  if (type == kSingleType) {
    SingleBits left;
    std::memcpy(&left, in.mem.At(leftAddress), 4);
    switch (op) {
      case ArithmeticOp::kAdd:
        return reference::AddSingles(in, left, AccumulatorSingle(in));
      case ArithmeticOp::kSubtract:
        return reference::AddSingles(in, left, AccumulatorSingle(in) ^ kSingleSignBit);
      case ArithmeticOp::kMultiply:
        return reference::MultiplySingle(in, left);
      default:
        return reference::DivideSingle(in, left);
    }
  }
  // The right operand has to move out before the left one is loaded over it.
  SetSecondOperand(in, AccumulatorDouble(in));
  LoadAccumulator(in, kDoubleType, leftAddress);
  switch (op) {
    case ArithmeticOp::kAdd:
      return reference::AddDoubles(in, AccumulatorDouble(in), SecondOperandDouble(in));
    case ArithmeticOp::kSubtract:
      return reference::AddDoubles(in, AccumulatorDouble(in),
                                   SecondOperandDouble(in) ^ kDoubleSignBit);
    case ArithmeticOp::kMultiply:
      return reference::MultiplyDoubles(in);
    default:
      return reference::DivideDoubles(in);
  }
}

// Returns -1, 0 or 1 as the left operand is below, equal to or above the accumulator. No
// difference is formed, so values far apart cannot overflow.
int CompareWithAccumulator(Interp& in, uint16_t leftAddress) {
  switch (AccumulatorType(in)) {
    case kIntegerType: {
      int16_t left = static_cast<int16_t>(in.mem.Word(leftAddress));
      int16_t right = AccumulatorInteger(in);
      return (left > right) - (left < right);
    }
    case kSingleType: {
      SingleBits left;
      std::memcpy(&left, in.mem.At(leftAddress), 4);
      return reference::SignOfSingleDifference(left, AccumulatorSingle(in));
    }
    case kDoubleType: {
      DoubleBits left;
      std::memcpy(&left, in.mem.At(leftAddress), 8);
      return reference::SignOfDoubleDifference(left, AccumulatorDouble(in));
    }
    default:
      RaiseError(in, kTypeMismatch);
  }
}

}  // namespace reference

// Operands aimed at the edges: every exponent difference, exponents at both ends of the range,
// zeros with leftover bytes, fractions of all ones, a single bit, or halfway patterns, and
// the integers around the ends of their range and around the products that leave it.
struct EdgeOperands {
  // The fixed seed gives the same operands in each run, and each test makes its own generator, so
  // a failure can be repeated by running that test alone.
  std::mt19937_64 random{20261225};

  uint32_t Bits() { return static_cast<uint32_t>(random()); }
  int Below(int limit) { return static_cast<int>(random() % limit); }
  bool OneIn(int n) { return Below(n) == 0; }

  // A 23-bit stored fraction (without the implied bit), often a special pattern.
  uint64_t Fraction(int bits) {
    uint64_t all = (uint64_t{1} << (bits - 1)) - 1;
    uint64_t random = this->random() & all;
    switch (Below(8)) {
      case 0:
        return all;
      case 1:
        return 0;
      case 2:
        return uint64_t{1} << Below(bits - 1);
      case 3:  // a run of ones at the bottom, so that shifted-out bits lie at or near a half
        // Clears the bits below one random place and sets a bit at another, drawn separately. With
        // places 8 and 3 the low byte becomes 0x08.
        return (random & ~((uint64_t{1} << Below(bits - 1)) - 1)) |
               (uint64_t{1} << Below(bits - 1));
      case 4:
        return all ^ (uint64_t{1} << Below(bits - 1));
      default:
        return random;
    }
  }
  // Exponent bytes, a quarter of them at the ends of the range.
  int Exponent() {
    static constexpr int kEnds[] = {1, 2, 3, 24, 25, 126, 127, 128, 129, 253, 254, 255};
    if (OneIn(4)) return kEnds[Below(std::size(kEnds))];
    return 1 + Below(255);
  }

  // An exponent of 0 or less, as a far pair gives near the bottom of the range, makes a zero, and
  // so does one call in 64. Its sign and fraction bits are random.
  SingleBits Single(int exponent) {
    if (exponent <= 0 || OneIn(64))
      return Bits() & 0x00FFFFFF;  // a zero, its other bytes left over
    return MakeSingle(OneIn(2), exponent, static_cast<uint32_t>(Fraction(24)));
  }
  DoubleBits Double(int exponent) {
    if (exponent <= 0 || OneIn(64)) return random() & 0x00FFFFFFFFFFFFFF;
    return MakeDouble(OneIn(2), exponent, Fraction(56));
  }

  // A pair `places` binary places apart, in either order; the smaller is sometimes the larger's
  // fraction shifted (near cancellation) or with its bits just below the larger's lowest place.
  std::pair<SingleBits, SingleBits> SinglePair(int places) {
    int high = Exponent();
    SingleBits larger = Single(high), smaller = Single(high - places);
    if (OneIn(4) && float_core::SingleExponent(smaller) != 0) {
      // The exclusive or changes at most the lowest 11 bits, and sometimes none. With places 0 the
      // two fractions then agree in their upper bits, so a subtraction cancels most or all of
      // them. A smaller operand that came out as zero is left alone by the test above.
      uint32_t shifted = (float_core::SingleFraction(larger) >> std::min(places, 23)) ^
                         static_cast<uint32_t>(Below(1 << Below(12)));
      smaller = MakeSingle(OneIn(2), float_core::SingleExponent(smaller), shifted | 0x800000);
    }
    if (OneIn(2)) return {larger, smaller};
    return {smaller, larger};
  }
  std::pair<DoubleBits, DoubleBits> DoublePair(int places) {
    int high = Exponent();
    DoubleBits larger = Double(high), smaller = Double(high - places);
    if (OneIn(2)) return {larger, smaller};
    return {smaller, larger};
  }
  // Exponents whose product or quotient lands at an end of the exponent range (two thirds of
  // the pairs; the rest anywhere).
  std::pair<int, int> ScaledExponents(bool quotient) {
    int a = Exponent();
    if (OneIn(3)) return {a, Exponent()};
    int result = (OneIn(2) ? 0 : 255) + Below(5) - 2;
    // Solves the exponent formulas of the routines for b: a product has about a + b - 128 and a
    // quotient about a - b + 128. With a = 200 and a wanted result of 255, the product needs b =
    // 183. A b clamped to 0 becomes a zero operand.
    int b = quotient ? a + 128 - result : result + 128 - a;
    return {a, std::clamp(b, 0, 255)};
  }
  std::pair<SingleBits, SingleBits> ScaledSinglePair(bool quotient) {
    auto [a, b] = ScaledExponents(quotient);
    return {Single(a), Single(b)};
  }
  std::pair<DoubleBits, DoubleBits> ScaledDoublePair(bool quotient) {
    auto [a, b] = ScaledExponents(quotient);
    return {Double(a), Double(b)};
  }

  int16_t Integer() {
    // 181 * 181 = 32761 still fits an integer and 182 * 182 = 33124 does not; 128 * 256 = 32768 is
    // just too large, while -256 * 128 just fits.
    static constexpr int16_t kEdges[] = {-32768, -32767, -16384, -256,  -182,  -181, -128, -2,
                                         -1,     0,      1,      2,     127,   128,  181,  182,
                                         255,    256,    16383,  16384, 32766, 32767};
    switch (Below(4)) {
      case 0:
        return kEdges[Below(std::size(kEdges))];
      case 1:
        return static_cast<int16_t>(Below(601) - 300);
      default:
        return static_cast<int16_t>(Bits());
    }
  }
};

// Two interpreters side by side: the one under test and the one running the reference
// routines. Reports raise their errors (a trap is set), so each outcome is the accumulator
// group's bytes, its type and the error number raised, if any.
class ArithmeticReferenceTest : public NumberTest {
 protected:
  // The compared bytes run without a gap from the guard to the end of the 8-byte second operand,
  // so a stray write between the fields also shows.
  static constexpr uint16_t kGroupStart = fv::AccumulatorGuard;
  static constexpr uint16_t kGroupSize = fv::SecondOperand + 8 - fv::AccumulatorGuard;

  Machine referenceMachine_{std::make_unique<HeadlessFrontEnd>()};
  // Members are built in the order of declaration, so this has to stay below the machine it refers
  // to.
  Interp reference_{referenceMachine_, dos_};
  std::mt19937_64 leftovers_{7};
  int reports_ = 0;  // outcomes that raised an error: the generator reaches the edges

  ArithmeticReferenceTest() {
    // Both interpreters must be set up alike, or a difference could come from the setup and not
    // from the arithmetic.
    for (Interp* in : {&in_, &reference_}) {
      InstallUpwardCalls(*in);
      in->mem[fv::StdoutRedirected] = 1;
      in->mem.SetWord(fv::ErrorTrapLine, 10);
    }
  }

  struct Outcome {
    std::array<uint8_t, kGroupSize> group;
    int error;
    int sign;
    bool operator==(const Outcome&) const = default;
  };

  // Fills both accumulator groups with the same leftover bytes, then the left operand and the
  // right one (in the accumulator) of `type`.
  template <typename Value>
  void Prepare(uint8_t type, Value left, Value right) {
    uint64_t leftovers[(kGroupSize + 7) / 8];
    for (uint64_t& word : leftovers) word = leftovers_();
    for (Interp* in : {&in_, &reference_}) {
      // The leftovers go in first, as they would overwrite the right operand otherwise. Being
      // equal on both sides, they expose a routine that writes more or fewer bytes than its
      // reference.
      in->mem.CopyIn(kGroupStart, leftovers, kGroupSize);
      in->mem.CopyIn(kOperandArea, &left, sizeof left);
      in->mem.CopyIn(AccumulatorValueAddress(type), &right, sizeof right);
      SetAccumulatorType(*in, type);
    }
  }

  template <typename Work>
  static Outcome Run(Interp& in, Work work) {
    Outcome outcome{{}, 0, 0};
    try {
      outcome.sign = work(in);
    } catch (const BasicError& error) {
      outcome.error = error.number;
    }
    // The bytes are copied after an error as well, so what a routine had stored before raising it
    // is compared too.
    in.mem.CopyOut(outcome.group.data(), kGroupStart, kGroupSize);
    return outcome;
  }

  // Runs `tested` and `expected` on the same prepared operands and compares what they leave.
  template <typename Tested, typename Expected>
  ::testing::AssertionResult Same(Tested tested, Expected expected) {
    Outcome a = Run(in_, tested), b = Run(reference_, expected);
    reports_ += b.error != 0;
    if (a == b) return ::testing::AssertionSuccess();
    auto result = ::testing::AssertionFailure();
    result << "error " << a.error << " vs " << b.error << ", sign " << a.sign << " vs " << b.sign
           << ", bytes";
    for (int i = 0; i < kGroupSize; ++i) result << ' ' << int{a.group[i]} << '/' << int{b.group[i]};
    return result;
  }

  ::testing::AssertionResult SameArithmetic(ArithmeticOp op) {
    return Same(
        [op](Interp& in) {
          ApplyArithmetic(in, op, kOperandArea);
          return 0;
        },
        [op](Interp& in) {
          reference::ApplyArithmetic(in, op, kOperandArea);
          return 0;
        });
  }
  ::testing::AssertionResult SameComparison() {
    return Same([](Interp& in) { return CompareWithAccumulator(in, kOperandArea); },
                [](Interp& in) { return reference::CompareWithAccumulator(in, kOperandArea); });
  }
  ::testing::AssertionResult SameConversion(uint8_t type) {
    return Same(
        [type](Interp& in) {
          ConvertAccumulator(in, type);
          return 0;
        },
        [type](Interp& in) {
          reference::ConvertAccumulator(in, type);
          return 0;
        });
  }
};

// The order matters: the test of doubles indexes this with its op number, where 2 and 3 also
// select the operands made for products and quotients.
constexpr ArithmeticOp kFourOps[] = {ArithmeticOp::kAdd, ArithmeticOp::kSubtract,
                                     ArithmeticOp::kMultiply, ArithmeticOp::kDivide};

TEST_F(ArithmeticReferenceTest, SingleSumsAndDifferences) {
  EdgeOperands r;
  for (int i = 0; i < 1000000; ++i) {
    // The distances 0 to 27 lie on both sides of the cut at 25 places. As 28 is even, an even
    // distance comes with + and an odd one with -, but the random signs make either a true sum or
    // a true difference.
    auto [left, right] = r.SinglePair(i % 28);
    Prepare(kSingleType, left, right);
    ArithmeticOp op = i & 1 ? ArithmeticOp::kSubtract : ArithmeticOp::kAdd;
    ASSERT_TRUE(SameArithmetic(op)) << std::hex << left << (i & 1 ? " - " : " + ") << right;
  }
  EXPECT_GT(reports_, 100);
}

// Short fractions (whole numbers, halves...) at every exponent difference: the smaller
// operand's lowest set bit ends on each guard bit from 7 down to 0 and below it, so sums shift
// plainly or gather a sticky bit, and carry, tie and cancel, with either sign.
TEST_F(ArithmeticReferenceTest, SingleSumsOfShortFractions) {
  std::mt19937 random(21);
  for (int places = 0; places <= 25; ++places) {
    for (int lowest = 0; lowest < 24; ++lowest) {
      for (int i = 0; i < 60; ++i) {
        uint32_t smallerFraction = (random() | 1u) << lowest;
        // All ones carry easily, 0 leaves the implied bit alone, and the rest are random. The
        // separate bits of i then choose the operator, both signs and the order of the operands.
        uint32_t largerFraction = i % 3 == 0 ? 0xFFFFFFu : i % 3 == 1 ? 0u : random();
        // With exponent 150 no result comes near either end of the range, so no reports are
        // expected here and none are counted.
        SingleBits larger = MakeSingle(i & 4, 150, largerFraction | 0x800000);
        SingleBits smaller = MakeSingle(i & 8, 150 - places, smallerFraction | 0x800000);
        auto [left, right] = i & 16 ? std::pair{larger, smaller} : std::pair{smaller, larger};
        Prepare(kSingleType, left, right);
        ArithmeticOp op = i & 1 ? ArithmeticOp::kSubtract : ArithmeticOp::kAdd;
        ASSERT_TRUE(SameArithmetic(op)) << std::hex << left << (i & 1 ? " - " : " + ") << right;
      }
    }
  }
}

TEST_F(ArithmeticReferenceTest, SingleProductsQuotientsAndComparisons) {
  EdgeOperands r;
  for (int i = 0; i < 200000; ++i) {
    // Comparisons get operands at most two places apart, where the fractions and not just the
    // exponents matter.
    auto [left, right] = i % 3 == 2 ? r.SinglePair(r.Below(3)) : r.ScaledSinglePair(i % 3 == 1);
    Prepare(kSingleType, left, right);
    if (i % 3 == 2) {
      ASSERT_TRUE(SameComparison()) << std::hex << left << " vs " << right;
    } else {
      ArithmeticOp op = i % 3 ? ArithmeticOp::kDivide : ArithmeticOp::kMultiply;
      ASSERT_TRUE(SameArithmetic(op)) << std::hex << left << " op " << right;
    }
  }
  EXPECT_GT(reports_, 100);
}

TEST_F(ArithmeticReferenceTest, IntegerOperatorsAndComparisons) {
  constexpr ArithmeticOp kOps[] = {ArithmeticOp::kAdd,           ArithmeticOp::kSubtract,
                                   ArithmeticOp::kMultiply,      ArithmeticOp::kDivide,
                                   ArithmeticOp::kIntegerDivide, ArithmeticOp::kModulo};
  EdgeOperands r;
  for (int i = 0; i < 210000; ++i) {
    int16_t left = r.Integer(), right = r.Integer();
    Prepare(kIntegerType, left, right);
    // Six of each seven rounds go through kOps, and the seventh compares.
    if (i % 7 == 6) {
      ASSERT_TRUE(SameComparison()) << left << " vs " << right;
    } else {
      ASSERT_TRUE(SameArithmetic(kOps[i % 7])) << left << " op " << int(i % 7) << " " << right;
    }
  }
  EXPECT_GT(reports_, 100);
}

TEST_F(ArithmeticReferenceTest, DoubleOperatorsAndComparisons) {
  EdgeOperands r;
  for (int i = 0; i < 150000; ++i) {
    int op = i % 5;
    auto [left, right] = op == 2 || op == 3 ? r.ScaledDoublePair(op == 3) : r.DoublePair(i % 60);
    Prepare(kDoubleType, left, right);
    if (op == 4) {
      ASSERT_TRUE(SameComparison()) << std::hex << left << " vs " << right;
    } else {
      ASSERT_TRUE(SameArithmetic(kFourOps[op])) << std::hex << left << " op " << right;
    }
  }
  EXPECT_GT(reports_, 100);
}

// Conversions between the types, and \ and MOD on singles, which convert both operands first.
TEST_F(ArithmeticReferenceTest, ConversionsAndIntegerDivisionOfSingles) {
  constexpr uint8_t kTypes[] = {kIntegerType, kSingleType, kDoubleType};
  EdgeOperands r;
  for (int i = 0; i < 150000; ++i) {
    // Nine rounds in a row go through all pairs of types, including a type to itself, which must
    // change nothing.
    uint8_t from = kTypes[i % 3], to = kTypes[(i / 3) % 3];
    // Exponents 120 to 149 lie around both limits of ToInteger: below 128 the result is 0, and
    // above 144 it is an error.
    int exponent = 120 + r.Below(30);
    if (from == kIntegerType) {
      Prepare(from, int16_t{0}, r.Integer());
    } else if (from == kSingleType) {
      Prepare(from, r.Single(exponent), r.Single(exponent));
    } else {
      // One double in eight takes its exponent from the full range, so that rounding to single can
      // also meet exponent 255 and overflow.
      Prepare(from, DoubleBits{0}, r.Double(r.OneIn(8) ? r.Exponent() : exponent));
    }
    if (from == kSingleType && i % 4 == 0) {
      ArithmeticOp op = i % 8 ? ArithmeticOp::kModulo : ArithmeticOp::kIntegerDivide;
      ASSERT_TRUE(SameArithmetic(op));
    } else {
      ASSERT_TRUE(SameConversion(to)) << int{from} << " to " << int{to};
    }
  }
  EXPECT_GT(reports_, 100);
}

}  // namespace
}  // namespace okb::number_test
