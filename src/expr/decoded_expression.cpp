// Decoding numeric expressions into steps, and running the steps.
#include "expr/decoded_expression.h"

#include <cstring>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "expr/array_elements.h"
#include "expr/decoded_strings.h"
#include "expr/decoded_values.h"
#include "expr/expr_variables.h"
#include "expr/operands.h"
#include "expr/operators.h"
#include "expr/variable_name.h"
#include "expr/variable_records.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "number/arithmetic.h"
#include "number/conversions.h"
#include "number/math_functions.h"
#include "number/overflow_report.h"
#include "number/random.h"
#include "number/single_arithmetic.h"
#include "program/char_fetch.h"
#include "program/tokens.h"

namespace okb {
namespace {

// More subscripts than this are left to the token walk.
constexpr int kMostDecodedDimensions = 8;

using AccumulatorRoutine = void (*)(Interp&);

// What the handler of a numeric function does to its evaluated argument, or null.
AccumulatorRoutine NumericFunctionRoutine(uint8_t function) {
  switch (function) {
    case token::ff::kSgn:
      return SignOfAccumulator;
    case token::ff::kInt:
      return FloorAccumulator;
    case token::ff::kAbs:
      return AbsoluteValue;
    case token::ff::kFix:
      return TruncateAccumulator;
    case token::ff::kCint:
      return ToInteger;
    case token::ff::kCsng:
      return ToSingle;
    case token::ff::kCdbl:
      return ToDouble;
    case token::ff::kSqr:
      return SquareRootAccumulator;
    case token::ff::kSin:
      return SineAccumulator;
    case token::ff::kCos:
      return CosineAccumulator;
    case token::ff::kTan:
      return TangentAccumulator;
    case token::ff::kAtn:
      return ArctangentAccumulator;
    case token::ff::kExp:
      return ExponentialAccumulator;
    case token::ff::kLog:
      return LogarithmAccumulator;
    default:
      return nullptr;
  }
}

// The accumulator group from its guard byte to the scanner's flags.
constexpr int kAccumulatorGroupBytes = fv::ScanOverflowSeen - fv::AccumulatorGuard;

// Reads an expression as the evaluator's precedence climbing does and emits the steps it
// would take, in its order.
class ExpressionDecoder {
 public:
  ExpressionDecoder(Interp& in, DecodedOpList& list) : in_(in), list_(list) {}

  bool Expression() { return Level(0); }

  // A variable reference; `target` keeps an element's address instead of loading it.
  bool Variable(bool target, uint16_t* address, uint8_t* type) {
    VariableName name = ParseVariableName(in_);
    // Strings stay with the token walk, and so does a type byte a POKE into the type table left
    // outside the numeric ones.
    if (name.type != kIntegerType && name.type != kSingleType && name.type != kDoubleType) {
      return false;
    }
    *type = name.type;
    uint8_t c = CurrentChar(in_);
    if (c == '(' || c == '[') {
      uint16_t record = FindArrayVariableRecord(in_, name);
      if (record == 0) return false;
      NextChar(in_);
      uint8_t dimensions = 0;
      for (;;) {
        int subscript = list_.count;
        if (!Level(0) || !EmitSubscript(subscript)) return false;
        // Each subscript waits on the stack, after a stack check.
        Hold(2);
        ++dimensions;
        c = CurrentChar(in_);
        if (c == ',') {
          NextChar(in_);
          continue;
        }
        if (c != ')' && c != ']') return false;
        NextChar(in_);
        break;
      }
      if (dimensions > kMostDecodedDimensions) return false;
      Hold(-2 * dimensions);
      *address = 0;
      return Emit(target ? DecodedOpCode::kTargetElement : DecodedOpCode::kLoadElement, name.type,
                  record, dimensions);
    }
    uint16_t record = FindSimpleVariableRecord(in_, name);
    if (target) {
      // The token walk creates it; the decoding waits for the tables that hold it.
      if (record == 0) return false;
      *address = VariableRecordValue(in_.mem, record);
      return true;
    }
    // A variable never assigned reads as zero without being created.
    *address = record == 0 ? fv::ZeroValue : VariableRecordValue(in_.mem, record);
    return Emit(DecodedOpCode::kLoadVariable, name.type, *address);
  }

  // A numeric constant widened to `type` by the accumulator's own conversion (exact for every
  // widening); the accumulator group is left as it was.
  DecodedOp ConvertedConstant(DecodedOp constant, uint8_t type) {
    uint8_t saved[kAccumulatorGroupBytes];
    std::memcpy(saved, in_.mem.At(fv::AccumulatorGuard), sizeof saved);
    LoadConstantBits(in_, constant.type, constant.value);
    ConvertAccumulator(in_, type);
    constant.type = type;
    constant.value = 0;
    std::memcpy(&constant.value, in_.mem.At(AccumulatorValueAddress(type)), type);
    std::memcpy(in_.mem.At(fv::AccumulatorGuard), saved, sizeof saved);
    return constant;
  }

  // A subscript whose steps began at `first`. A subscript that is one load is that lone
  // variable, read straight from the variable.
  bool EmitSubscript(int first) {
    DecodedOp& last = list_.ops[list_.count - 1];
    if (list_.count == first + 1 &&
        last.code == static_cast<uint8_t>(DecodedOpCode::kLoadVariable)) {
      last.code = static_cast<uint8_t>(DecodedOpCode::kVariableSubscript);
      return true;
    }
    return Emit(DecodedOpCode::kSubscript);
  }

 private:
  bool Emit(DecodedOpCode code, uint8_t type = 0, uint16_t address = 0, uint64_t value = 0) {
    if (list_.count == kMaxDecodedOps) return false;
    list_.ops[list_.count++] = {static_cast<uint8_t>(code), type, address, value};
    return true;
  }

  // The binary operator whose left operand was pushed by the step at `push`. When the left
  // operand is a variable or an element and the right one a single load, the push goes and
  // the operator reads the left operand in place; a constant narrower than that variable is
  // converted now, as the operator would convert it each time.
  bool EmitOperator(int push, DecodedOpCode code, uint8_t parameter) {
    DecodedOp* ops = list_.ops;
    bool rightIsOneLoad =
        list_.count == push + 2 &&
        (ops[push + 1].code == static_cast<uint8_t>(DecodedOpCode::kLoadConstant) ||
         ops[push + 1].code == static_cast<uint8_t>(DecodedOpCode::kLoadVariable));
    if (!rightIsOneLoad || push == 0) return Emit(code, parameter);
    DecodedOp& left = ops[push - 1];
    if (left.code == static_cast<uint8_t>(DecodedOpCode::kLoadVariable)) {
      left.code = static_cast<uint8_t>(DecodedOpCode::kLeftVariable);
    } else if (left.code == static_cast<uint8_t>(DecodedOpCode::kLoadElement)) {
      left.code = static_cast<uint8_t>(DecodedOpCode::kLeftElement);
    } else {
      return Emit(code, parameter);
    }
    DecodedOp right = ops[push + 1];
    if (right.code == static_cast<uint8_t>(DecodedOpCode::kLoadConstant) &&
        right.type < left.type) {
      right = ConvertedConstant(right, left.type);
    }
    ops[push] = right;
    list_.count = push + 1;
    return Emit(code == DecodedOpCode::kArithmetic ? DecodedOpCode::kArithmeticAt
                                                   : DecodedOpCode::kRelationAt,
                parameter);
  }

  // A numeric function of one argument, read as CallFunction and the handler read it.
  bool Function() {
    uint8_t function = in_.mem[Offset(in_.textPointer, 1)];
    AccumulatorRoutine routine = NumericFunctionRoutine(function);
    bool random = function == token::ff::kRnd;
    if (routine == nullptr && !random) {
      return Emit(DecodedOpCode::kStringFunction) && DecodeStringFunction(in_, list_);
    }
    ++in_.textPointer;
    NextChar(in_);
    if (random && CurrentChar(in_) != '(') return Emit(DecodedOpCode::kRandom, 0);
    if (CurrentChar(in_) != '(') return false;
    NextChar(in_);
    if (!Level(0) || CurrentChar(in_) != ')') return false;
    NextChar(in_);
    if (random) return Emit(DecodedOpCode::kRandom, 1);
    return Emit(DecodedOpCode::kFunction, 0, 0, reinterpret_cast<uint64_t>(routine));
  }

  // A stack check of the token walk at this point, then `bytes` more held.
  void Hold(int bytes) {
    if (bytes > 0 && list_.held > list_.mostHeld) list_.mostHeld = list_.held;
    list_.held += bytes;
  }

  // One level of the evaluation, as EvaluateAtPrecedence, which holds its precedence word.
  bool Level(uint8_t precedence) {
    if (++list_.levels > kMaxDecodedOps) return false;
    Hold(2);
    bool decoded = LevelBody(precedence);
    Hold(-2);
    return decoded;
  }

  // The right operand of a binary operator, whose left operand the token walk pushed.
  bool RightOperand(uint8_t precedence) {
    Hold(kDoubleType);
    bool decoded = Level(precedence);
    Hold(-kDoubleType);
    return decoded;
  }

  bool LevelBody(uint8_t precedence) {
    operandPrecedence_ = precedence;
    if (!Operand()) return false;
    for (;;) {
      uint8_t c = CurrentChar(in_);
      if (c < token::kGreater || c > token::kIntegerDivide) return true;
      if (IsRelationToken(c)) {
        if (precedence >= kRelationPrecedence) return true;
        uint8_t mask = 0;
        for (; IsRelationToken(c); c = NextChar(in_)) {
          uint8_t bit = RelationBit(c);
          if (mask & bit) return false;
          mask |= bit;
        }
        int push = list_.count;
        if (!Emit(DecodedOpCode::kPush) || !RightOperand(kRelationPrecedence) ||
            !EmitOperator(push, DecodedOpCode::kRelation, mask)) {
          return false;
        }
        continue;
      }
      auto operatorIndex = static_cast<uint8_t>(c - token::kPlus);
      uint8_t q = kOperatorPrecedenceTable[operatorIndex];
      if (precedence >= q) return true;
      NextChar(in_);
      bool emitted;
      if (q == kPowerPrecedence) {
        emitted = Emit(DecodedOpCode::kPowerLeft) && RightOperand(q) && Emit(DecodedOpCode::kPower);
      } else if (IsIntegerOperator(q)) {
        emitted = Emit(DecodedOpCode::kToInteger) && Emit(DecodedOpCode::kPush) &&
                  RightOperand(q) && Emit(DecodedOpCode::kToInteger) &&
                  Emit(DecodedOpCode::kLogical, q);
      } else {
        int push = list_.count;
        emitted = Emit(DecodedOpCode::kPush) && RightOperand(q) &&
                  EmitOperator(push, DecodedOpCode::kArithmetic, operatorIndex);
      }
      if (!emitted) return false;
    }
  }

  // One operand, as ParseOperand.
  bool Operand() {
    if (++list_.levels > kMaxDecodedOps) return false;
    const DataArea& m = in_.mem;
    if (AtStringOperand(in_)) {
      return Emit(DecodedOpCode::kStringFunction) &&
             DecodeStringComparison(in_, list_, operandPrecedence_);
    }
    uint8_t c = CurrentChar(in_);
    if (IsLetterChar(c)) {
      uint16_t address;
      uint8_t type;
      return Variable(false, &address, &type);
    }
    if (c < 0x20 && c != 0) {
      // Only a constant the fetch decoded; marker bytes a program POKEd are left alone.
      if (in_.textPointer != fv::ConstantMarker || c == constant::kLineNumber ||
          c == constant::kLinePointer) {
        return false;
      }
      uint64_t value;
      std::memcpy(&value, m.At(fv::ConstantValue), 8);
      if (!Emit(DecodedOpCode::kLoadConstant, m[fv::ConstantType], 0, value)) return false;
      NextChar(in_);
      return true;
    }
    switch (c) {
      case token::kPrefixFF:
        return Function();
      case token::kInstr:
      case token::kPrefixFD:
        return Emit(DecodedOpCode::kStringFunction) && DecodeStringFunction(in_, list_);
      case token::kPlus:
        NextChar(in_);
        return Operand();
      case token::kMinus:
        NextChar(in_);
        return Level(kNegationPrecedence) && Emit(DecodedOpCode::kNegate);
      case token::kNot:
        NextChar(in_);
        return Level(kNotPrecedence) && Emit(DecodedOpCode::kNot);
      case '(':
        NextChar(in_);
        if (!Level(0) || CurrentChar(in_) != ')') return false;
        NextChar(in_);
        return true;
      default:
        return false;
    }
  }

  Interp& in_;
  DecodedOpList& list_;
  // The precedence of the level whose operand is being read (a string operand there may
  // begin a comparison).
  uint8_t operandPrecedence_ = 0;
};

// Drops the left operand a step pushed.
void DropPushed(Interp& in, uint8_t type) {
  in.stackPointer = static_cast<uint16_t>(in.stackPointer + PushedBytes(type));
}

// The subscript in the accumulator checked and pushed, as the subscript reader does; a single
// is rounded as ConvertAccumulator rounds it, without its general conversion.
void PushSubscript(Interp& in) {
  int16_t subscript;
  if (AccumulatorType(in) == kSingleType) {
    if (!RoundSingleToInteger(AccumulatorSingle(in), &subscript)) RaiseError(in, kOverflow);
    SetAccumulatorInteger(in, subscript);
  } else {
    ConvertAccumulator(in, kIntegerType);
    subscript = AccumulatorInteger(in);
  }
  if (subscript < 0) RaiseError(in, kIllegalFunctionCall);
  if (in.mem[fv::OptionBase] != 0) {
    if (subscript == 0) RaiseError(in, kSubscriptOutOfRange);
    --subscript;
  }
  in.Push(static_cast<uint16_t>(subscript));
}

}  // namespace

bool DecodeExpression(Interp& in, DecodedOpList& list, uint8_t assignedType) {
  int start = list.count;
  ExpressionDecoder decoder(in, list);
  if (!decoder.Expression()) return false;
  DecodedOp& only = list.ops[start];
  if (list.count == start + 1 && only.code == static_cast<uint8_t>(DecodedOpCode::kLoadConstant) &&
      only.type < assignedType) {
    only = decoder.ConvertedConstant(only, assignedType);
  }
  // One operator on a variable runs without a step loop as it is.
  if (start == 0 && IsVariableOperation(list.ops, list.count)) return true;
  // An assignment's target element, decoded just before, goes into the value form with it.
  if (assignedType != 0 && start != 0 &&
      list.ops[start - 1].code == static_cast<uint8_t>(DecodedOpCode::kTargetElement) &&
      AddValueSteps(list, 0)) {
    return true;
  }
  // One load gains nothing from it (and a lone variable stays recognisable as one).
  if (list.count > start + 1) AddValueSteps(list, start);
  return true;
}

bool DecodeAssignmentTarget(Interp& in, DecodedOpList& list, uint16_t* address, uint8_t* type) {
  if (!IsLetterChar(CurrentChar(in))) return false;
  return ExpressionDecoder(in, list).Variable(true, address, type);
}

uint16_t RunAccumulatorSteps(Interp& in, const DecodedOp* op, const DecodedOp* end) {
  // The types of the pushed left operands: an integer result may have become a single.
  uint8_t pushed[kMaxDecodedOps];
  int depth = 0;
  uint16_t element = 0;
  // The left operand a kLeftVariable or kLeftElement named.
  uint16_t left = 0;
  uint8_t leftType = 0;
  SetOverflowNoticeState(in, 0);
  for (; op != end; ++op) {
    switch (static_cast<DecodedOpCode>(op->code)) {
      case DecodedOpCode::kLoadConstant:
        LoadConstantBits(in, op->type, op->value);
        break;
      case DecodedOpCode::kLoadVariable:
        LoadAccumulator(in, op->type, op->address);
        break;
      case DecodedOpCode::kPush:
        pushed[depth++] = AccumulatorType(in);
        PushAccumulator(in);
        break;
      case DecodedOpCode::kArithmetic: {
        uint8_t pushedType = pushed[--depth];
        uint16_t operand = PromoteOperands(in, in.stackPointer, pushedType);
        ApplyArithmetic(in, kDecodedArithmeticOps[op->type], operand);
        DropPushed(in, pushedType);
        break;
      }
      case DecodedOpCode::kRelation: {
        uint8_t pushedType = pushed[--depth];
        int sign = CompareWithAccumulator(in, PromoteOperands(in, in.stackPointer, pushedType));
        DropPushed(in, pushedType);
        SetAccumulatorInteger(in, RelationResult(op->type, sign));
        break;
      }
      case DecodedOpCode::kToInteger:
        ConvertAccumulator(in, kIntegerType);
        break;
      case DecodedOpCode::kLogical: {
        --depth;
        uint16_t left = in.stackPointer;
        if (op->type == kModPrecedence || op->type == kIntegerDividePrecedence) {
          ApplyArithmetic(
              in, op->type == kModPrecedence ? ArithmeticOp::kModulo : ArithmeticOp::kIntegerDivide,
              left);
        } else {
          auto right = static_cast<uint16_t>(AccumulatorInteger(in));
          SetAccumulatorInteger(
              in, static_cast<int16_t>(LogicalResult(op->type, in.mem.Word(left), right)));
        }
        DropPushed(in, kIntegerType);
        break;
      }
      case DecodedOpCode::kPowerLeft: {
        uint8_t powerType = AccumulatorType(in);
        if (!(in.mem[fv::DoublePrecisionFunctionsFlag] != 0 && powerType == kDoubleType)) {
          ConvertAccumulator(in, kSingleType);
          powerType = kSingleType;
        }
        pushed[depth++] = powerType;
        PushAccumulator(in);
        break;
      }
      case DecodedOpCode::kPower: {
        uint8_t powerType = pushed[--depth];
        if (in.mem[fv::DoublePrecisionFunctionsFlag] != 0 &&
            (powerType == kDoubleType || AccumulatorType(in) == kDoubleType)) {
          ConvertAccumulator(in, kDoubleType);
        } else {
          ConvertAccumulator(in, kSingleType);
        }
        ApplyArithmetic(in, ArithmeticOp::kPower, PromoteOperands(in, in.stackPointer, powerType));
        DropPushed(in, powerType);
        break;
      }
      case DecodedOpCode::kNegate:
        NegateAccumulator(in);
        break;
      case DecodedOpCode::kNot:
        ConvertAccumulator(in, kIntegerType);
        SetAccumulatorInteger(in, static_cast<int16_t>(~AccumulatorInteger(in)));
        break;
      case DecodedOpCode::kSubscript:
        PushSubscript(in);
        break;
      case DecodedOpCode::kFunction:
        // A built-in function shows at most one notice; the level around it shows them again.
        SetOverflowNoticeState(in, 1);
        reinterpret_cast<AccumulatorRoutine>(op->value)(in);
        SetOverflowNoticeState(in, 0);
        break;
      case DecodedOpCode::kRandom: {
        SetOverflowNoticeState(in, 1);
        SingleBits argument = kSingleOne;
        if (op->type != 0) {
          ConvertAccumulator(in, kSingleType);
          argument = AccumulatorSingle(in);
        }
        SetAccumulatorSingle(in, NextRandomNumber(in, argument));
        SetOverflowNoticeState(in, 0);
        break;
      }
      case DecodedOpCode::kVariableSubscript:
        LoadAccumulator(in, op->type, op->address);
        PushSubscript(in);
        break;
      case DecodedOpCode::kLoadElement: {
        uint16_t address =
            SelectArrayElement(in, op->address, static_cast<int>(op->value), op->type);
        LoadAccumulator(in, op->type, address);
        break;
      }
      case DecodedOpCode::kTargetElement:
        element = SelectArrayElement(in, op->address, static_cast<int>(op->value), op->type);
        break;
      case DecodedOpCode::kLeftVariable:
        left = op->address;
        leftType = op->type;
        break;
      case DecodedOpCode::kLeftElement:
        left = SelectArrayElement(in, op->address, static_cast<int>(op->value), op->type);
        leftType = op->type;
        break;
      case DecodedOpCode::kArithmeticAt:
        ApplyArithmetic(in, kDecodedArithmeticOps[op->type], PromoteOperands(in, left, leftType));
        break;
      case DecodedOpCode::kRelationAt: {
        int sign = CompareWithAccumulator(in, PromoteOperands(in, left, leftType));
        SetAccumulatorInteger(in, RelationResult(op->type, sign));
        break;
      }
      case DecodedOpCode::kStringFunction:
        op = RunDecodedStringFunction(in, op);
        break;
      case DecodedOpCode::kValueSteps:
        // Done when the value steps run to their end; else the steps behind them run.
        if (RunValueSteps(in, op, &element)) {
          op += op->address + op->value;
        } else {
          op += op->address;
        }
        break;
      default:
        // The value steps are run by their kValueSteps.
        break;
    }
  }
  return element;
}

}  // namespace okb
