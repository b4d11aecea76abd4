// Decoded expressions: numeric expressions turned once into a flat list of steps on the
// accumulator, with constants converted and variables found, and the running of that list.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/decoded_statements.h"
#include "base/interp.h"
#include "expr/decoded_values.h"
#include "expr/operands.h"
#include "expr/operators.h"
#include "number/accumulator.h"
#include "number/arithmetic.h"
#include "number/float_core.h"
#include "number/overflow_report.h"
#include "number/single_arithmetic.h"
#include "program/memory_checks.h"

namespace okb {

// The steps. Each does what the evaluator does at that point of its walk, through the same
// accumulator routines and the same interpreter stack, so that results, overflow notices and
// errors come out identical and in the same order; only the reading of the text is gone.
enum class DecodedOpCode : uint8_t {
  kLoadConstant,   // `type` bytes of `value` into the accumulator
  kLoadVariable,   // the value of `type` at `address`
  kPush,           // the accumulator onto the stack: the left operand of what follows
  kArithmetic,     // + - * / by operator index `type` with the pushed left operand
  kRelation,       // comparison with the pushed left operand; `type` is the relation mask
  kToInteger,      // the accumulator converted to integer ("Overflow")
  kLogical,        // AND OR XOR EQV IMP MOD \ told apart by their precedence in `type`
  kPowerLeft,      // the left operand of ^ converted and pushed
  kPower,          // ^ with the pushed left operand
  kNegate,         // unary minus
  kNot,            // NOT
  kSubscript,      // the accumulator as the next subscript, pushed
  kLoadElement,    // the element of the ArrayRecord at `address` by the pushed subscripts
  kTargetElement,  // the same element's address kept as the assignment's target
  // A left operand that is a variable or an element needs no push when the right operand is
  // one load: the operator reads it where it is, as it would read its pushed copy.
  kLeftVariable,       // the value of `type` at `address` is the next left operand
  kLeftElement,        // the element as kLoadElement selects it is the next left operand
  kArithmeticAt,       // kArithmetic with that left operand
  kRelationAt,         // kRelation with that left operand
  kVariableSubscript,  // kLoadVariable and kSubscript in one: the lone variable as a subscript
  kFunction,  // a numeric function of the argument in the accumulator: the routine in `value`
  kRandom,    // RND of the argument in the accumulator (`type` 1) or without one
  // A function of strings giving a number (LEN ASC VAL INSTR) or a comparison of strings:
  // the steps that follow, up to its end, are its own (expr/decoded_strings.h).
  kStringFunction,
  // The value form (expr/decoded_values.h): steps on host words, in front of the steps above.
  kValueSteps,  // `address` value steps follow; `type` says what they leave in the accumulator
  // A subscript converted: the integer constant in `address`, or the variable's at `address`.
  kValueSubscriptConstant,
  kValueSubscriptInteger,
  kValueSubscriptSingle,
  kValueTarget,    // the address of an element, as kValueElement finds it, kept as the target
  kValueConstant,  // `value`: an integer sign-extended, or a single's bits
  kValueInteger,   // the integer at `address`
  kValueSingle,    // the single at `address`
  kValueElement,   // the element of `type` of the ArrayRecord at `address`, subscripts in `value`
  // Two integers or two singles made one, by the operation in `type`: the two values on top, or
  // the value on top and one fetched as kValueConstant, kValueInteger or kValueSingle, and
  // kValueElement fetch it.
  kValueIntegers,
  kValueIntegersWithConstant,
  kValueIntegersWithVariable,
  kValueIntegersWithElement,
  kValueSingles,
  kValueSinglesWithConstant,
  kValueSinglesWithVariable,
  kValueSinglesWithElement,
  // The value on top negated, or the single on top by INT, FIX or ABS.
  kValueNegateInteger,
  kValueNegateSingle,
  kValueFloorSingle,
  kValueTruncateSingle,
  kValueAbsoluteSingle,
  kValueStringLength,  // LEN of the simple string variable whose descriptor is at `address`
  kValueWidenInteger,  // the integer on top made a single, next to a single
  kValueRoundSingle,   // the single on top rounded to an integer, for MOD or integer division
};

// Longest decoded expression (with its target); longer ones are left to the token walk.
inline constexpr int kMaxDecodedOps = 48;

struct DecodedOpList {
  DecodedOp ops[kMaxDecodedOps];
  int count = 0;
  // Evaluation levels and operands the token walk enters for these steps.
  int levels = 0;
  // Stack bytes the token walk holds at the point being decoded (precedence words, pushed
  // left operands counted as doubles, subscripts), and the most it holds at any of its stack
  // checks.
  int held = 0;
  int mostHeld = 0;
};

// Decodes the numeric expression at the text pointer and appends its steps, reading the text
// as EvaluateExpression does and leaving the text pointer where it would. Returns false, with
// nothing promised about the list, when the expression holds anything but numeric constants,
// simple variables, elements of existing arrays, operators, parentheses and the numeric
// functions of one argument (ABS SGN INT FIX CINT CSNG CDBL SQR SIN COS TAN ATN EXP LOG RND),
// or when reading it would raise an error; the token walk then runs it (and raises the error
// itself). `assignedType`, when not 0, is the type the value is converted to right after (an
// assignment's): an expression that is one narrower constant is widened to it now.
bool DecodeExpression(Interp& in, DecodedOpList& list, uint8_t assignedType = 0);

// Decodes the assignment target at the text pointer: a numeric simple variable that exists
// (`*address` is its value) or an element of an existing numeric array (its subscripts' steps
// and a kTargetElement are appended; `*address` is 0). `*type` is the value type.
bool DecodeAssignmentTarget(Interp& in, DecodedOpList& list, uint16_t* address, uint8_t* type);

// True when the stack has room for `stackBytes` (DecodedOpList::mostHeld) with the room every
// stack check of the token walk asks for: that walk could not run out of stack, and the steps
// push no more than it does, so they need not ask. Otherwise the token walk runs and asks for
// the room itself.
inline uint32_t DecodedStackLimit(const DataArea& m, uint16_t stackBytes) {
  return uint32_t{m.Word(fv::StackFloor)} + kStackReserve + 2u + stackBytes;
}
inline bool DecodedOpsHaveRoom(Interp& in, uint16_t stackBytes) {
  return in.stackPointer >= DecodedStackLimit(in.mem, stackBytes);
}

// Runs steps from `op` to `end` on the accumulator; returns the element address a
// kTargetElement kept (else 0).
uint16_t RunAccumulatorSteps(Interp& in, const DecodedOp* op, const DecodedOp* end);

// Runs steps from `op` to `end`, as RunAccumulatorSteps; most expressions are value steps from
// the start to the end, which need not enter it.
[[gnu::always_inline]] inline uint16_t RunDecodedOps(Interp& in, const DecodedOp* op,
                                                     const DecodedOp* end) {
  if (op != end && op->code == static_cast<uint8_t>(DecodedOpCode::kValueSteps) &&
      op + 1 + op->address + op->value == end) {
    uint16_t element = 0;
    if (RunValueSteps(in, op, &element)) return element;
    op += 1 + op->address;
  }
  return RunAccumulatorSteps(in, op, end);
}

inline constexpr ArithmeticOp kDecodedArithmeticOps[4] = {
    ArithmeticOp::kAdd, ArithmeticOp::kSubtract, ArithmeticOp::kMultiply, ArithmeticOp::kDivide};

inline void LoadConstantBits(Interp& in, uint8_t type, uint64_t value) {
  if (type == kDoubleType) {
    std::memcpy(in.mem.At(fv::AccumulatorLowExtension), &value, 8);
  } else if (type == kSingleType) {
    std::memcpy(in.mem.At(fv::NumericAccumulator), &value, 4);
  } else {
    std::memcpy(in.mem.At(fv::NumericAccumulator), &value, 2);
  }
  SetAccumulatorType(in, type);
}

// The shape of most assignments and conditions in loops: a variable, one operator and a
// constant or variable (kLeftVariable, a load, kArithmeticAt or kRelationAt).
inline bool IsVariableOperation(const DecodedOp* ops, int count) {
  auto code = [&](int i) { return static_cast<DecodedOpCode>(ops[i].code); };
  return count == 3 && code(0) == DecodedOpCode::kLeftVariable &&
         (code(1) == DecodedOpCode::kLoadConstant || code(1) == DecodedOpCode::kLoadVariable) &&
         (code(2) == DecodedOpCode::kArithmeticAt || code(2) == DecodedOpCode::kRelationAt);
}

// Runs those three steps as RunDecodedOps would, without its step loop. Two singles go
// straight to the single routines, which store every accumulator byte the load of the right
// operand would have stored; a comparison leaves that operand under its result. Two integers
// whose result stays an integer store it alone, as the load and the routine would.
[[gnu::always_inline]] inline void RunVariableOperation(Interp& in, const DecodedOp* ops) {
  SetOverflowNoticeState(in, 0);
  const DecodedOp& right = ops[1];
  if (ops[0].type == kSingleType && right.type == kSingleType) {
    const uint8_t* base = in.mem.base();
    SingleBits leftBits, rightBits;
    std::memcpy(&leftBits, base + ops[0].address, 4);
    if (static_cast<DecodedOpCode>(right.code) == DecodedOpCode::kLoadConstant) {
      rightBits = static_cast<SingleBits>(right.value);
    } else {
      std::memcpy(&rightBits, base + right.address, 4);
    }
    if (static_cast<DecodedOpCode>(ops[2].code) == DecodedOpCode::kRelationAt) {
      SetAccumulatorSingle(in, rightBits);
      SetAccumulatorInteger(
          in, RelationResult(ops[2].type, float_core::SignOfSingleDifference(leftBits, rightBits)));
      return;
    }
    switch (ops[2].type) {
      case 0:
        AddSingles(in, leftBits, rightBits);
        return;
      case 1:
        SubtractSingles(in, leftBits, rightBits);
        return;
      case 2:
        MultiplySingles(in, leftBits, rightBits);
        return;
      default:
        DivideSingles(in, leftBits, rightBits);
        return;
    }
  }
  if (ops[0].type == kIntegerType && right.type == kIntegerType) {
    int32_t leftValue = static_cast<int16_t>(in.mem.Word(ops[0].address));
    int32_t rightValue = static_cast<DecodedOpCode>(right.code) == DecodedOpCode::kLoadConstant
                             ? static_cast<int16_t>(right.value)
                             : static_cast<int16_t>(in.mem.Word(right.address));
    if (static_cast<DecodedOpCode>(ops[2].code) == DecodedOpCode::kRelationAt) {
      SetAccumulatorInteger(
          in, RelationResult(ops[2].type, (leftValue > rightValue) - (leftValue < rightValue)));
      return;
    }
    // Results that stay integers; the others (and quotients) take the routines below.
    int32_t value = ops[2].type == 0   ? leftValue + rightValue
                    : ops[2].type == 1 ? leftValue - rightValue
                                       : leftValue * rightValue;
    if (ops[2].type < 3 && value == static_cast<int16_t>(value) &&
        !(ops[2].type == 1 && rightValue == -32768)) {
      SetAccumulatorInteger(in, static_cast<int16_t>(value));
      return;
    }
  }
  if (static_cast<DecodedOpCode>(right.code) == DecodedOpCode::kLoadConstant) {
    LoadConstantBits(in, right.type, right.value);
  } else {
    LoadAccumulator(in, right.type, right.address);
  }
  uint16_t left = PromoteOperands(in, ops[0].address, ops[0].type);
  if (static_cast<DecodedOpCode>(ops[2].code) == DecodedOpCode::kArithmeticAt) {
    ApplyArithmetic(in, kDecodedArithmeticOps[ops[2].type], left);
  } else {
    SetAccumulatorInteger(in, RelationResult(ops[2].type, CompareWithAccumulator(in, left)));
  }
}

}  // namespace okb
