// Integer arithmetic, widening to single where the result does not fit.
#include "number/integer_arithmetic.h"

#include "number/accumulator.h"
#include "number/conversions.h"
#include "number/float_core.h"
#include "number/overflow_report.h"
#include "number/single_arithmetic.h"

namespace okb {

namespace {

// Sums and differences of two integers need at most 17 bits, so their single is exact.
void SetIntegerOrSingle(Interp& in, int32_t value) {
  if (value >= -32768 && value <= 32767) {
    SetAccumulatorInteger(in, static_cast<int16_t>(value));
  } else {
    SetAccumulatorSingle(in, float_core::SingleFromInteger(value));
  }
}

void ReportIntegerDivisionByZero(Interp& in, int16_t left) {
  SetAccumulatorType(in, kSingleType);
  ReportDivisionByZero(in, left < 0);
}

}  // namespace

void AddInteger(Interp& in, int16_t left, int16_t right) {
  SetIntegerOrSingle(in, int32_t{left} + right);
}

void SubtractInteger(Interp& in, int16_t left, int16_t right) {
  if (right == -32768) {
    // The negated right operand is no integer: the exact difference must fit after all.
    SetAccumulatorSingle(in, float_core::SingleFromInteger(int32_t{left} + 32768));
    ToInteger(in);
    return;
  }
  SetIntegerOrSingle(in, int32_t{left} - right);
}

void MultiplyInteger(Interp& in, int16_t left, int16_t right) {
  int32_t product = int32_t{left} * right;
  if (product >= -32768 && product <= 32767) {
    SetAccumulatorInteger(in, static_cast<int16_t>(product));
    return;
  }
  SetAccumulatorSingle(in, float_core::SingleFromInteger(right));
  MultiplySingle(in, float_core::SingleFromInteger(left));
}

void DivideIntegerAsSingle(Interp& in, int16_t left, int16_t right) {
  SetAccumulatorSingle(in, float_core::SingleFromInteger(right));
  DivideSingle(in, float_core::SingleFromInteger(left));
}

int CompareInteger(int16_t left, int16_t right) {
  return (left < right) - (left > right);
}

void IntegerQuotient(Interp& in, int16_t left, int16_t right) {
  if (right == 0) {
    ReportIntegerDivisionByZero(in, left);
    return;
  }
  SetIntegerOrSingle(in, int32_t{left} / right);
}

void IntegerRemainder(Interp& in, int16_t left, int16_t right) {
  if (left == right) {
    SetAccumulatorInteger(in, 0);
    return;
  }
  if (right == 0) {
    ReportIntegerDivisionByZero(in, left);
    return;
  }
  SetAccumulatorInteger(in, static_cast<int16_t>(int32_t{left} % right));
}

}  // namespace okb
