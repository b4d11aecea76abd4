// The binary arithmetic and comparison operators.
#pragma once

#include <cstdint>

#include "base/interp.h"
#include "number/accumulator.h"

namespace okb {

enum class ArithmeticOp { kAdd, kSubtract, kMultiply, kDivide, kIntegerDivide, kModulo, kPower };

// left OP right, where the left operand's bytes are at `leftOperandAddress` (for example on the
// stack after PushAccumulator) and the right operand is in the accumulator; both have the
// accumulator's numeric type. The result is left in the accumulator with its type:
// integer + - * that leave the integer range give a single, integer / gives a single, \ and MOD
// convert both operands to integers first (CINT) and give an integer (a single after a division
// by zero). Overflow and division by zero are reported inside (see overflow_report.h). kPower
// hands over to PowerAccumulator of number/power.h. A string operand is "Type mismatch".
void ApplyArithmetic(Interp& in, ArithmeticOp op, uint16_t leftOperandAddress);

// Sign of (left - right), -1, 0 or 1, with the operands placed as for ApplyArithmetic.
// Exact: no tolerance.
int CompareWithAccumulator(Interp& in, uint16_t leftOperandAddress);

// Unary minus: the integer -32768 becomes the single 32768; floating values change sign
// (zero stays zero); a string is left unchanged.
void NegateAccumulator(Interp& in);

}  // namespace okb
