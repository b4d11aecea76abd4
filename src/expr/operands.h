// Bringing the two operands of a binary operator to one numeric type, for the evaluator and
// for decoded expressions.
#pragma once

#include <cstdint>

#include "base/errors.h"
#include "base/interp.h"
#include "number/accumulator.h"

namespace okb {

// A left operand narrower than the right one is widened into WidenedOperand, whose address is
// returned.
[[gnu::noinline]] uint16_t WidenLeftOperand(Interp& in, uint16_t left, uint8_t leftType,
                                            uint8_t rightType);

// Brings the left operand (saved at `left` with `leftType`) and the right operand in the
// accumulator to one numeric type and returns where the left operand now is. Inline for the
// usual cases: one type, or a narrower right operand such as an integer constant.
[[gnu::always_inline]] inline uint16_t PromoteOperands(Interp& in, uint16_t left,
                                                       uint8_t leftType) {
  uint8_t rightType = AccumulatorType(in);
  if (rightType == kStringType) RaiseError(in, kTypeMismatch);
  if (leftType == rightType) return left;
  if (leftType > rightType) {
    ConvertAccumulator(in, leftType);
    return left;
  }
  return WidenLeftOperand(in, left, leftType, rightType);
}

}  // namespace okb
