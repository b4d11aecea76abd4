// Double-precision addition, subtraction, multiplication and division in integer arithmetic.
#include "number/double_arithmetic.h"

#include <bit>
#include <utility>

#include "number/float_core.h"
#include "number/overflow_report.h"

namespace okb {

using namespace float_core;

namespace {

// Fraction and guard byte as one 64-bit word: the 56-bit fraction above 8 guard bits.
constexpr uint64_t kGuardMask = 0xFF;
constexpr uint64_t kGuardStickyBit = 0x20;

// Shifts the smaller operand right by `shift` bits (below 57). At whole-byte steps only bit 5
// of the dropped guard byte is kept (in bit 5 of the new one), so after them bit 5 is set when
// any of the bits that passed through it was; then the single-bit steps as for singles. Bits
// lost otherwise leave no trace.
uint64_t AlignSmaller(uint64_t value, int shift) {
  constexpr uint64_t kBit5OfEveryByte = 0x2020202020202020;
  int byteSteps = shift & ~7;
  uint64_t passed = value & kBit5OfEveryByte & ((uint64_t{1} << byteSteps) - 1);
  uint64_t aligned = (value >> byteSteps) | (passed ? kGuardStickyBit : 0);
  return AlignByBits(aligned, shift & 7);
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
  if (shift >= 57) return SetAccumulatorDouble(in, a);
  SetAccumulatorType(in, kDoubleType);
  uint64_t larger = DoubleFraction(a) << 8;
  uint64_t smaller = AlignSmaller(DoubleFraction(b) << 8, shift);
  bool negative = DoubleNegative(a);
  int exponent = ea;
  uint64_t sum;
  if (DoubleNegative(a) == DoubleNegative(b)) {
    sum = larger + smaller;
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
  // Bit 7 of the guard rounds up; exactly 0x80 is the tie, which goes to the even neighbour.
  uint64_t fraction = (sum >> 8) + ((sum >> 7) & 1);
  if ((sum & kGuardMask) == 0x80) fraction &= ~uint64_t{1};
  if (fraction == (uint64_t{1} << 56)) [[unlikely]] {
    fraction = kDoubleHiddenBit;
    if (++exponent > 255) return ReportOverflow(in, negative);
  }
  SetAccumulatorDouble(in, MakeDouble(negative, exponent, fraction));
}

}  // namespace

void AddDouble(Interp& in) {
  AddDoubles(in, AccumulatorDouble(in), SecondOperandDouble(in));
}

void SubtractDouble(Interp& in) {
  AddDoubles(in, AccumulatorDouble(in), SecondOperandDouble(in) ^ kDoubleSignBit);
}

void MultiplyDouble(Interp& in) {
  DoubleBits left = AccumulatorDouble(in), right = SecondOperandDouble(in);
  int ea = DoubleExponent(left), eb = DoubleExponent(right);
  if (ea == 0 || eb == 0) return SetAccumulatorDouble(in, 0);
  Wide product = Wide{DoubleFraction(left)} * DoubleFraction(right);
  StoreRoundedDouble(in, DoubleNegative(left) != DoubleNegative(right), ea + eb - 128,
                     product << 16, false);
}

void DivideDouble(Interp& in) {
  DoubleBits left = AccumulatorDouble(in), right = SecondOperandDouble(in);
  SetAccumulatorType(in, kDoubleType);
  int ea = DoubleExponent(left), eb = DoubleExponent(right);
  if (eb == 0) {
    return ReportDivisionByZero(in, (ea != 0 && DoubleNegative(left)) != DoubleNegative(right));
  }
  if (ea == 0) return SetAccumulatorDouble(in, 0);
  Wide dividend = Wide{DoubleFraction(left)} << 71;
  uint64_t divisor = DoubleFraction(right);
  StoreRoundedDouble(in, DoubleNegative(left) != DoubleNegative(right), ea - eb + 185,
                     dividend / divisor, dividend % divisor != 0);
}

int CompareDoubleWithConstant(Interp& in, DoubleBits other) {
  return SignOfDoubleDifference(AccumulatorDouble(in), other);
}

}  // namespace okb
