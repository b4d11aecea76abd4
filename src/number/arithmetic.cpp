// The binary operators on numbers: the operands brought to a common type, then the routine of that
// type.
#include "number/arithmetic.h"

#include <cstring>

#include "base/errors.h"
#include "number/conversions.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/integer_arithmetic.h"
#include "number/power.h"
#include "number/single_arithmetic.h"

namespace okb {

namespace {

SingleBits SingleAt(Interp& in, uint16_t address) {
  SingleBits bits;
  std::memcpy(&bits, in.mem.At(address), 4);
  return bits;
}

int16_t IntegerAt(Interp& in, uint16_t address) {
  return static_cast<int16_t>(in.mem.Word(address));
}

// \ and MOD work on integers: both operands are converted as CINT does.
void ApplyIntegerDivision(Interp& in, ArithmeticOp op, uint16_t leftOperandAddress) {
  uint8_t type = AccumulatorType(in);
  ToInteger(in);
  int16_t right = AccumulatorInteger(in);
  LoadAccumulator(in, type, leftOperandAddress);
  ToInteger(in);
  int16_t left = AccumulatorInteger(in);
  if (op == ArithmeticOp::kIntegerDivide) {
    IntegerQuotient(in, left, right);
  } else {
    IntegerRemainder(in, left, right);
  }
}

void ApplyIntegerArithmetic(Interp& in, ArithmeticOp op, int16_t left) {
  int16_t right = AccumulatorInteger(in);
  switch (op) {
    case ArithmeticOp::kAdd:
      return AddInteger(in, left, right);
    case ArithmeticOp::kSubtract:
      return SubtractInteger(in, left, right);
    case ArithmeticOp::kMultiply:
      return MultiplyInteger(in, left, right);
    case ArithmeticOp::kDivide:
      return DivideIntegerAsSingle(in, left, right);
    default:
      return;
  }
}

void ApplySingleArithmetic(Interp& in, ArithmeticOp op, SingleBits left) {
  switch (op) {
    case ArithmeticOp::kAdd:
      return AddSingle(in, left);
    case ArithmeticOp::kSubtract:
      return SubtractSingle(in, left);
    case ArithmeticOp::kMultiply:
      return MultiplySingle(in, left);
    case ArithmeticOp::kDivide:
      return DivideSingle(in, left);
    default:
      return;
  }
}

void ApplyDoubleArithmetic(Interp& in, ArithmeticOp op, uint16_t leftOperandAddress) {
  CopyAccumulatorToSecondOperand(in);
  LoadAccumulator(in, kDoubleType, leftOperandAddress);
  switch (op) {
    case ArithmeticOp::kAdd:
      return AddDouble(in);
    case ArithmeticOp::kSubtract:
      return SubtractDouble(in);
    case ArithmeticOp::kMultiply:
      return MultiplyDouble(in);
    case ArithmeticOp::kDivide:
      return DivideDouble(in);
    default:
      return;
  }
}

// Every operator and type; ApplyArithmetic below takes the common cases itself.
[[gnu::noinline]] void ApplyAnyArithmetic(Interp& in, ArithmeticOp op,
                                          uint16_t leftOperandAddress) {
  uint8_t type = AccumulatorType(in);
  if (type == kStringType) RaiseError(in, kTypeMismatch);
  if (op == ArithmeticOp::kPower) return PowerAccumulator(in, leftOperandAddress);
  if (op == ArithmeticOp::kIntegerDivide || op == ArithmeticOp::kModulo) {
    return ApplyIntegerDivision(in, op, leftOperandAddress);
  }
  if (type == kIntegerType)
    return ApplyIntegerArithmetic(in, op, IntegerAt(in, leftOperandAddress));
  if (type == kSingleType) return ApplySingleArithmetic(in, op, SingleAt(in, leftOperandAddress));
  ApplyDoubleArithmetic(in, op, leftOperandAddress);
}

}  // namespace

void ApplyArithmetic(Interp& in, ArithmeticOp op, uint16_t leftOperandAddress) {
  uint8_t type = AccumulatorType(in);
  if (type == kSingleType) {
    SingleBits left = SingleAt(in, leftOperandAddress), right = AccumulatorSingle(in);
    switch (op) {
      case ArithmeticOp::kAdd:
        return (void)AddSingles(in, left, right);
      case ArithmeticOp::kSubtract:
        return (void)SubtractSingles(in, left, right);
      case ArithmeticOp::kMultiply:
        return (void)MultiplySingles(in, left, right);
      case ArithmeticOp::kDivide:
        return (void)DivideSingles(in, left, right);
      default:
        break;
    }
  } else if (type == kIntegerType && op <= ArithmeticOp::kMultiply) {
    // Integer results that fit; the others become singles in the routines.
    int32_t left = IntegerAt(in, leftOperandAddress), right = AccumulatorInteger(in);
    int32_t value = op == ArithmeticOp::kAdd        ? left + right
                    : op == ArithmeticOp::kSubtract ? left - right
                                                    : left * right;
    if (value == static_cast<int16_t>(value) &&
        !(op == ArithmeticOp::kSubtract && right == -32768)) {
      return SetAccumulatorInteger(in, static_cast<int16_t>(value));
    }
  } else if (type == kDoubleType && op <= ArithmeticOp::kDivide) {
    return ApplyDoubleArithmetic(in, op, leftOperandAddress);
  }
  ApplyAnyArithmetic(in, op, leftOperandAddress);
}

int CompareWithAccumulator(Interp& in, uint16_t leftOperandAddress) {
  switch (AccumulatorType(in)) {
    case kSingleType:
      return float_core::SignOfSingleDifference(SingleAt(in, leftOperandAddress),
                                                AccumulatorSingle(in));
    case kIntegerType: {
      int left = IntegerAt(in, leftOperandAddress), right = AccumulatorInteger(in);
      return (left > right) - (left < right);
    }
    case kDoubleType: {
      DoubleBits left;
      std::memcpy(&left, in.mem.At(leftOperandAddress), 8);
      return float_core::SignOfDoubleDifference(left, AccumulatorDouble(in));
    }
    default:
      RaiseError(in, kTypeMismatch);
  }
}

void NegateAccumulator(Interp& in) {
  switch (AccumulatorType(in)) {
    case kStringType:
      return;
    case kIntegerType: {
      int16_t value = AccumulatorInteger(in);
      if (value == -32768) return SetAccumulatorSingle(in, float_core::SingleFromInteger(32768));
      return SetAccumulatorInteger(in, static_cast<int16_t>(-value));
    }
    default:
      if (in.mem[fv::NumericAccumulator + 3] != 0) in.mem[fv::NumericAccumulator + 2] ^= 0x80;
  }
}

}  // namespace okb
