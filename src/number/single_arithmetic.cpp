// Single-precision arithmetic in integer arithmetic, rounded as the machine rounded.
#include "number/single_arithmetic.h"

#include <bit>
#include <utility>

#include "number/float_core.h"
#include "number/overflow_report.h"

namespace okb {

using namespace float_core;

namespace {

// The machine's single addition works on a 32-bit register: the 24-bit fraction above an
// 8-bit guard byte. Bit 7 of the guard rounds, bit 6 is the next bit and bit 5 is sticky.
constexpr uint32_t kGuardSticky = 0x20;
constexpr uint32_t kGuardBit4 = 0x10;

// Shifts the smaller operand's fraction-and-guard right by `places` (below 25): whole bytes
// first, each one setting the sticky bit when the guard byte it drops was nonzero or bits 4..0
// of the new guard are set, then single bits, each setting the sticky bit when bit 4 is set.
uint32_t AlignFraction(uint32_t fraction, int places) {
  uint32_t value = fraction << 8;
  for (; places >= 8; places -= 8) {
    bool lost = (value & 0xFF) != 0;
    value >>= 8;
    if (lost || (value & 0x1F)) value |= kGuardSticky;
  }
  for (; places > 0; --places) {
    value >>= 1;
    if (value & kGuardBit4) value |= kGuardSticky;
  }
  return value;
}

void AddSingles(Interp& in, SingleBits a, SingleBits b) {
  int ea = SingleExponent(a), eb = SingleExponent(b);
  if (ea == 0) return SetAccumulatorSingle(in, b);
  if (eb == 0) return SetAccumulatorSingle(in, a);
  if (ea < eb) {
    std::swap(a, b);
    std::swap(ea, eb);
  }
  int places = ea - eb;
  if (places >= 25) return SetAccumulatorSingle(in, a);
  SetAccumulatorType(in, kSingleType);
  uint32_t larger = SingleFraction(a) << 8;
  uint32_t smaller = AlignFraction(SingleFraction(b), places);
  bool negative = SingleNegative(a);
  int exponent = ea;
  uint32_t value;
  if (SingleNegative(a) == SingleNegative(b)) {
    uint64_t sum = uint64_t{larger} + smaller;
    value = static_cast<uint32_t>(sum);
    if (sum >> 32) {
      // The carry goes in at the top and the whole register, guard byte included, moves right.
      value = static_cast<uint32_t>(sum >> 1);
      if (++exponent > 255) return ReportOverflow(in, negative);
    }
  } else {
    value = larger - smaller;
    if (smaller > larger) {
      value = 0u - value;
      negative = !negative;
    }
  }
  if (value == 0) return SetAccumulatorSingle(in, 0);
  int shift = std::countl_zero(value);
  value <<= shift;
  exponent -= shift;
  if (exponent <= 0) return SetAccumulatorSingle(in, 0);
  uint32_t fraction = value >> 8;
  uint32_t guard = value & 0xE0;  // a single keeps bits 7..5 of its guard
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
