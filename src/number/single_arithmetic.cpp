#include "number/single_arithmetic.h"

#include <utility>

#include "number/float_core.h"
#include "number/overflow_report.h"

namespace okb {

using namespace float_core;

namespace {

// The sum is formed exactly in 64 bits (the smaller fraction keeps all its bits for any shift
// below 25): the fraction at the larger operand's scale in the top 25 bits, the bits below it
// (the guard byte with its sticky bit) in the low 39. It is rounded once, to nearest with ties
// to even, except when it carries out of the top of the fraction.
void AddSingles(Interp& in, SingleBits a, SingleBits b) {
  int ea = SingleExponent(a), eb = SingleExponent(b);
  if (ea == 0) return SetAccumulatorSingle(in, b);
  if (eb == 0) return SetAccumulatorSingle(in, a);
  if (ea < eb) {
    std::swap(a, b);
    std::swap(ea, eb);
  }
  int shift = ea - eb;
  if (shift >= 25) return SetAccumulatorSingle(in, a);
  uint64_t fa = uint64_t{SingleFraction(a)} << 39;
  uint64_t fb = uint64_t{SingleFraction(b)} << (39 - shift);
  bool negative = SingleNegative(a);
  uint64_t sum;
  if (SingleNegative(a) == SingleNegative(b)) {
    sum = fa + fb;
    if (sum >> 63) {
      // The carry moves only the fraction right: its lowest bit drops out, and the guard byte
      // stays where it was, so the bits below the old lowest place now round the new one.
      constexpr uint64_t kBelowFraction = (uint64_t{1} << 39) - 1;
      sum = (sum >> 40) << 39 | (sum & kBelowFraction);
      return StoreRoundedSingle(in, negative, ea + 2, sum, false);
    }
  } else if (fa >= fb) {
    sum = fa - fb;
  } else {
    sum = fb - fa;
    negative = !negative;
  }
  if (sum == 0) return SetAccumulatorSingle(in, 0);
  StoreRoundedSingle(in, negative, ea + 1, sum, false);
}

}  // namespace

void AddSingle(Interp& in, SingleBits left) {
  AddSingles(in, left, AccumulatorSingle(in));
}

void SubtractSingle(Interp& in, SingleBits left) {
  AddSingles(in, left, AccumulatorSingle(in) ^ kSingleSignBit);
}

void MultiplySingle(Interp& in, SingleBits left) {
  SingleBits right = AccumulatorSingle(in);
  SetAccumulatorType(in, kSingleType);
  int ea = SingleExponent(left), eb = SingleExponent(right);
  if (ea == 0 || eb == 0) return SetAccumulatorSingle(in, 0);
  bool negative = SingleNegative(left) != SingleNegative(right);
  // Only the top 32 bits of the 48-bit product take part; what lies below them is dropped
  // without a trace, and of the guard byte only bits 7..5 count.
  uint32_t top =
      static_cast<uint32_t>((uint64_t{SingleFraction(left)} * SingleFraction(right)) >> 16);
  int exponent = ea + eb - 128;
  if (!(top & 0x80000000u)) {
    top <<= 1;
    --exponent;
  }
  if (exponent > 255) return ReportOverflow(in, negative);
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
  if (eb == 0) return ReportDivisionByZero(in, ea != 0 && SingleNegative(left));
  if (ea == 0) return SetAccumulatorSingle(in, 0);
  uint64_t dividend = uint64_t{SingleFraction(left)} << 39;
  uint32_t divisor = SingleFraction(right);
  StoreRoundedSingle(in, SingleNegative(left) != SingleNegative(right), ea - eb + 153,
                     dividend / divisor, dividend % divisor != 0);
}

int CompareSingle(Interp& in, SingleBits left) {
  return -SignOfSingleDifference(left, AccumulatorSingle(in));
}

int CompareSingleWithConstant(Interp& in, SingleBits other) {
  return SignOfSingleDifference(AccumulatorSingle(in), other);
}

}  // namespace okb
