// Single-precision arithmetic in integer arithmetic, rounded as the machine rounded.
#include "number/single_arithmetic.h"

#include "number/float_core.h"
#include "number/overflow_report.h"
#include "number/single_values.h"

namespace okb {

using namespace float_core;

namespace {

// The type is set to single before the report, and the accumulator is read back after it, so the
// caller gets whatever value the report left. Of `sign` only the sign bit counts.
[[gnu::noinline]] SingleBits ReportSingleOverflow(Interp& in, SingleBits sign) {
  SetAccumulatorType(in, kSingleType);
  ReportOverflow(in, SingleNegative(sign));
  return AccumulatorSingle(in);
}

// Stores a result into the accumulator as a single, or makes the overflow report.
[[gnu::always_inline]] inline SingleBits Store(Interp& in, SingleResult result) {
  // On overflow `result.bits` holds just the sign, so it must not be stored as a value.
  if (result.overflow) [[unlikely]]
    return ReportSingleOverflow(in, result.bits);
  SetAccumulatorSingle(in, result.bits);
  return result.bits;
}

}  // namespace

SingleBits AddSingles(Interp& in, SingleBits left, SingleBits right) {
  return Store(in, SingleSumValue(left, right));
}

SingleBits SubtractSingles(Interp& in, SingleBits left, SingleBits right) {
  // Zero is judged by exponent alone, so flipping the sign of a zero `right` leaves it zero.
  return Store(in, SingleSumValue(left, right ^ kSingleSignBit));
}

SingleBits MultiplySingles(Interp& in, SingleBits left, SingleBits right) {
  return Store(in, SingleProductValue(left, right));
}

SingleBits DivideSingles(Interp& in, SingleBits left, SingleBits right) {
  int ea = SingleExponent(left), eb = SingleExponent(right);
  // This test must come first, because SingleQuotientValue checks only the dividend for zero; 0 /
  // 0 is reported too.
  if (eb == 0) [[unlikely]] {
    SetAccumulatorType(in, kSingleType);
    // A zero dividend may carry a set sign bit, which is ignored here.
    ReportDivisionByZero(in, ea != 0 && SingleNegative(left));
    return AccumulatorSingle(in);
  }
  return Store(in, SingleQuotientValue(left, right));
}

void AddSingle(Interp& in, SingleBits left) {
  AddSingles(in, left, AccumulatorSingle(in));
}

// With 6 in `left` and 2 in the accumulator, this leaves 4.
void SubtractSingle(Interp& in, SingleBits left) {
  SubtractSingles(in, left, AccumulatorSingle(in));
}

void MultiplySingle(Interp& in, SingleBits left) {
  MultiplySingles(in, left, AccumulatorSingle(in));
}

void DivideSingle(Interp& in, SingleBits left) {
  DivideSingles(in, left, AccumulatorSingle(in));
}

int CompareSingle(Interp& in, SingleBits left) {
  // Negated because the difference is left minus accumulator: 3 against 2 gives +1, returned as
  // -1.
  return -SignOfSingleDifference(left, AccumulatorSingle(in));
}

int CompareSingleWithConstant(Interp& in, SingleBits other) {
  return SignOfSingleDifference(AccumulatorSingle(in), other);
}

}  // namespace okb
