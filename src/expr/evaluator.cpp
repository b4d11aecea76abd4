// The expression evaluator: operands, operators by precedence, function calls.
#include "expr/evaluator.h"

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/expr_variables.h"
#include "expr/function_table.h"
#include "expr/operands.h"
#include "expr/operators.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "number/arithmetic.h"
#include "number/number_text.h"
#include "number/overflow_report.h"
#include "program/char_fetch.h"
#include "program/line_store.h"
#include "program/memory_checks.h"
#include "program/number_scan.h"
#include "program/tokens.h"

namespace okb {

namespace {

// Counts one expression level for as long as it is being evaluated.
class EvaluationLevel {
 public:
  // The count goes up before the check and comes back down before the report, because a
  // constructor left by an exception never gets its destructor run.
  explicit EvaluationLevel(Interp& in) : depth_(in.expr.evaluationDepth) {
    if (++depth_ > kMaxEvaluationDepth) {
      --depth_;
      ReportOutOfMemory(in);
    }
  }
  ~EvaluationLevel() { --depth_; }
  EvaluationLevel(const EvaluationLevel&) = delete;
  EvaluationLevel& operator=(const EvaluationLevel&) = delete;

 private:
  // Refers to the interpreter's own count, so nested levels add to one total.
  int& depth_;
};

// A string occupies a two-byte word on the stack; for the other types the type code is itself the
// size in bytes.
uint8_t ValueBytes(uint8_t type) {
  return type == kStringType ? 2 : type;
}

// Removes a value of `type` that PushAccumulator left on the stack.
void DropPushed(Interp& in, uint8_t type) {
  // The stack grows downward, so adding the size discards the value. `type` must be the type the
  // value had when it was pushed.
  in.stackPointer = static_cast<uint16_t>(in.stackPointer + ValueBytes(type));
}

// Reads the relation symbols at the text pointer into a mask; a repeated symbol is refused.
uint8_t ReadRelationMask(Interp& in) {
  uint8_t mask = 0;
  for (uint8_t c = CurrentChar(in); IsRelationToken(c); c = NextChar(in)) {
    uint8_t bit = RelationBit(c);
    // Each symbol sets its own bit, so `<=` and `=<` give the same mask, while `<<` is a syntax
    // error.
    if (mask & bit) RaiseError(in, kSyntaxError);
    mask |= bit;
  }
  return mask;
}

// Expects the left operand in the accumulator and the text pointer past the relation symbols. The
// right operand is evaluated at relation precedence and so stops at a further relation: `A<B<C`
// compares the integer result of `A<B` with C.
void ApplyRelation(Interp& in, uint8_t mask) {
  int sign;
  if (AccumulatorType(in) == kStringType) {
    uint16_t left = AccumulatorString(in);
    PushAccumulator(in);
    EvaluateAtPrecedence(in, kRelationPrecedence);
    RequireString(in);
    sign = CompareStrings(in, left, AccumulatorString(in));
    DropPushed(in, kStringType);
  } else {
    uint8_t leftType = AccumulatorType(in);
    PushAccumulator(in);
    // The address of the pushed left value, taken before the right operand is evaluated, which
    // moves the stack pointer and has to bring it back here.
    uint16_t left = in.stackPointer;
    EvaluateAtPrecedence(in, kRelationPrecedence);
    sign = CompareWithAccumulator(in, PromoteOperands(in, left, leftType));
    // The stack still holds the left value in its original type even if it was promoted for the
    // comparison, so the original type gives the size to drop.
    DropPushed(in, leftType);
  }
  SetAccumulatorInteger(in, RelationResult(mask, sign));
}

// Takes a single operand on the right, not a whole expression; a chain such as `A$+B$+C$` is
// joined from left to right by the loop in EvaluateAtPrecedence.
[[gnu::noinline]] void Concatenate(Interp& in) {
  uint16_t left = AccumulatorString(in);
  NextChar(in);
  ParseOperand(in);
  RequireString(in);
  ConcatenateStrings(in, left, AccumulatorString(in));
}

// Works in singles unless the double-precision flag is set and at least one operand is a double.
// The right side stops at another power operator, so `2^3^2` is (2^3)^2 = 64.
[[gnu::noinline]] void ApplyPower(Interp& in) {
  bool doubleFunctions = in.mem.Byte(fv::DoublePrecisionFunctionsFlag) != 0;
  uint8_t leftType = AccumulatorType(in);
  if (!(doubleFunctions && leftType == kDoubleType)) {
    ConvertAccumulator(in, kSingleType);
    leftType = kSingleType;
  }
  PushAccumulator(in);
  uint16_t left = in.stackPointer;
  EvaluateAtPrecedence(in, kPowerPrecedence);
  if (doubleFunctions && (leftType == kDoubleType || AccumulatorType(in) == kDoubleType)) {
    ConvertAccumulator(in, kDoubleType);
  } else {
    ConvertAccumulator(in, kSingleType);
  }
  // With the flag set, a single on the left may meet a double on the right; promotion evens that
  // out, while the drop below still uses the pushed type.
  uint16_t operand = PromoteOperands(in, left, leftType);
  ApplyArithmetic(in, ArithmeticOp::kPower, operand);
  DropPushed(in, leftType);
}

// Both operands become integers, the left one before it is pushed, so its conversion errors come
// ahead of anything in the right operand and no promotion is needed.
[[gnu::noinline]] void ApplyIntegerOperator(Interp& in, uint8_t precedence) {
  ConvertAccumulator(in, kIntegerType);
  PushAccumulator(in);
  uint16_t left = in.stackPointer;
  EvaluateAtPrecedence(in, precedence);
  ConvertAccumulator(in, kIntegerType);
  if (precedence == kModPrecedence || precedence == kIntegerDividePrecedence) {
    ApplyArithmetic(
        in, precedence == kModPrecedence ? ArithmeticOp::kModulo : ArithmeticOp::kIntegerDivide,
        left);
  } else {
    uint16_t a = in.mem.Word(left);
    uint16_t b = static_cast<uint16_t>(AccumulatorInteger(in));
    // The precedence also selects the logical operator. It works on all 16 bits, so 6 AND 3 gives
    // 2.
    SetAccumulatorInteger(in, static_cast<int16_t>(LogicalResult(precedence, a, b)));
  }
  DropPushed(in, kIntegerType);
}

void ApplyArithmeticOperator(Interp& in, uint8_t operatorIndex, uint8_t precedence) {
  uint8_t leftType = AccumulatorType(in);
  if (leftType == kStringType) RaiseError(in, kTypeMismatch);
  PushAccumulator(in);
  uint16_t left = in.stackPointer;
  EvaluateAtPrecedence(in, precedence);
  static constexpr ArithmeticOp kOps[4] = {ArithmeticOp::kAdd, ArithmeticOp::kSubtract,
                                           ArithmeticOp::kMultiply, ArithmeticOp::kDivide};
  // The table follows the token order + - * /, counted from the plus token; the caller has already
  // sent the power and integer operators elsewhere.
  ApplyArithmetic(in, kOps[operatorIndex], PromoteOperands(in, left, leftType));
  DropPushed(in, leftType);
}

// An embedded constant: the text pointer rests on it (ConstantCode says which).
void LoadConstant(Interp& in) {
  uint8_t code = in.mem.Byte(fv::ConstantCode);
  if (code == constant::kLineNumber || code == constant::kLinePointer) {
    // Line numbers are loaded as unsigned, so 40000 stays positive instead of turning into a
    // negative integer.
    SetAccumulatorUnsigned(in, ConstantLineNumber(in));
  } else {
    LoadAccumulator(in, in.mem.Byte(fv::ConstantType), fv::ConstantValue);
  }
  // Advance only after loading: the next fetch may decode another constant into the same fields.
  NextChar(in);
}

// The length has to fit a byte, hence the limit of 255. A zero byte also ends the literal, so the
// closing quote may be missing at the end of a line.
void StringLiteral(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t start = static_cast<uint16_t>(in.textPointer + 1);
  uint16_t end = start;
  while (m.Byte(end) != '"' && m.Byte(end) != 0 && end - start < 255) ++end;
  PushTemporary(in, static_cast<uint8_t>(end - start), start);
  in.textPointer = end;
  if (m.Byte(end) == '"') {
    NextChar(in);
  } else {
    // The zero byte is not skipped, so the caller still sees the end of the line.
    CurrentChar(in);
  }
}

void CallFunction(Interp& in, FunctionHandler handler) {
  if (handler == nullptr) RaiseError(in, kSyntaxError);
  NextChar(in);
  // Set after the advance and just before the handler. Evaluating an argument resets this state to
  // 0, which is why EvaluateFunctionArgument sets it again.
  SetOverflowNoticeState(in, 1);
  handler(in);
}

// Every operand but a variable or an embedded constant; `c` is the character at the text
// pointer.
[[gnu::noinline]] void ParseOtherOperand(Interp& in, uint8_t c) {
  if (IsEndOfStatement(c)) RaiseError(in, kMissingOperand);
  if (IsDigitChar(c) || c == '&') {
    ScanNumber(in);
    CurrentChar(in);
    return;
  }
  switch (c) {
    case token::kPrefixFF: {
      uint8_t function = in.mem.Byte(Offset(in.textPointer, 1));
      // Steps onto the function byte directly; CallFunction then fetches past it. The table is
      // indexed only after Contains has accepted the byte.
      in.textPointer = static_cast<uint16_t>(in.textPointer + 1);
      if (!FunctionTable::Contains(function)) RaiseError(in, kSyntaxError);
      CallFunction(in, kFunctionTable[function]);
      return;
    }
    case token::kPrefixFD: {
      uint8_t function = in.mem.Byte(Offset(in.textPointer, 1));
      in.textPointer = static_cast<uint16_t>(in.textPointer + 1);
      if (!ConversionFunctionTable::Contains(function)) RaiseError(in, kSyntaxError);
      CallFunction(in, kConversionFunctionTable[function]);
      return;
    }
    case token::kPrefixFE: {
      uint8_t function = in.mem.Byte(Offset(in.textPointer, 1));
      in.textPointer = static_cast<uint16_t>(in.textPointer + 1);
      // No Contains check is needed with Find: CallFunction turns a null handler into a syntax
      // error.
      CallFunction(in, kExtendedFunctionTable.Find(function));
      return;
    }
    case token::kPlus:
      NextChar(in);
      ParseOperand(in);
      return;
    case token::kMinus:
      NextChar(in);
      // Operators that bind tighter than negation are applied before the sign is changed.
      EvaluateAtPrecedence(in, kNegationPrecedence);
      NegateAccumulator(in);
      return;
    case '"':
      StringLiteral(in);
      return;
    case token::kNot:
      NextChar(in);
      EvaluateAtPrecedence(in, kNotPrecedence);
      ConvertAccumulator(in, kIntegerType);
      // Inverting all the bits makes NOT 0 equal -1 and NOT 5 equal -6.
      SetAccumulatorInteger(in, static_cast<int16_t>(~AccumulatorInteger(in)));
      return;
    default:
      break;
  }
  if (FunctionHandler handler = kKeywordFunctionTable.Find(c)) {
    CallFunction(in, handler);
    return;
  }
  EvaluateParenthesized(in);
}

}  // namespace

// The right operand waits on the stack while the accumulator converts the left one. The result
// sits in one fixed slot, so it must be used before the next widening overwrites it.
uint16_t WidenLeftOperand(Interp& in, uint16_t left, uint8_t leftType, uint8_t rightType) {
  PushAccumulator(in);
  LoadAccumulator(in, leftType, left);
  ConvertAccumulator(in, rightType);
  StoreAccumulator(in, fv::WidenedOperand);
  PopAccumulator(in, rightType);
  return fv::WidenedOperand;
}

void SetAccumulatorUnsigned(Interp& in, uint16_t value) {
  // Zero has no top bit to find, so the shift loop below would never end.
  if (value == 0) {
    SetAccumulatorSingle(in, 0);
    return;
  }
  int bits = 16;
  while (!(value & 0x8000)) {
    value = static_cast<uint16_t>(value << 1);
    --bits;
  }
  // Fraction 0.1xxx with the implied top bit replaced by the (positive) sign.
  uint32_t mantissa = (static_cast<uint32_t>(value) << 8) & 0x7FFFFF;
  // For 10, twelve shifts give 0xA000 and leave bits at 4; the exponent byte is 132 (0x84) and the
  // fraction 0x200000, which makes 0x84200000.
  SetAccumulatorSingle(in, (static_cast<uint32_t>(128 + bits) << 24) | mantissa);
}

// Precedence climbing: parses one operand, then applies operators as long as they bind tighter
// than `precedence`. In `2+3*4` the level for + takes 3, sees the tighter * and returns 12, giving
// 14. In `10-4-3` the inner level stops at the second minus, so the result is 3.
void EvaluateAtPrecedence(Interp& in, uint8_t precedence) {
  CheckStackRoom(in, 1);
  EvaluationLevel level(in);
  in.Push(precedence);
  ParseOperand(in);
  SetOverflowNoticeState(in, 0);
  for (;;) {
    uint8_t c = CurrentChar(in);
    if (c < token::kGreater || c > token::kIntegerDivide) break;
    if (IsRelationToken(c)) {
      if (precedence >= kRelationPrecedence) break;
      ApplyRelation(in, ReadRelationMask(in));
      continue;
    }
    // String + is joined before any precedence test, so it binds tighter than a relation:
    // `A$=B$+C$` compares A$ with the joined string.
    if (c == token::kPlus && AccumulatorType(in) == kStringType) {
      Concatenate(in);
      continue;
    }
    uint8_t operatorIndex = static_cast<uint8_t>(c - token::kPlus);
    uint8_t q = kOperatorPrecedenceTable[operatorIndex];
    // Equal precedence also stops here, which makes operators group from the left. The operator
    // has not been skipped yet, so the outer level finds it.
    if (precedence >= q) break;
    NextChar(in);
    if (q == kPowerPrecedence) {
      ApplyPower(in);
    } else if (IsIntegerOperator(q)) {
      ApplyIntegerOperator(in, q);
    } else {
      ApplyArithmeticOperator(in, operatorIndex, q);
    }
  }
  // Removes the precedence word pushed above; each operator must have dropped its own operands by
  // now.
  in.Pop();
}

void EvaluateExpression(Interp& in) {
  EvaluateAtPrecedence(in, 0);
}

void EvaluateParenthesized(Interp& in) {
  ExpectChar(in, '(');
  EvaluateExpression(in);
  ExpectChar(in, ')');
}

void EvaluateFunctionArgument(Interp& in) {
  EvaluateParenthesized(in);
  // The evaluation inside the parentheses left this state at 0; it goes back to 1 for the
  // function's own work.
  SetOverflowNoticeState(in, 1);
}

// Leaves the text pointer after the expression; a comma or the closing parenthesis is up to the
// caller.
void EvaluateAfterOpenParen(Interp& in) {
  ExpectChar(in, '(');
  EvaluateExpression(in);
}

void EvaluateAfterEquals(Interp& in) {
  ExpectChar(in, token::kEqual);
  EvaluateExpression(in);
}

int16_t EvaluateInteger(Interp& in) {
  EvaluateExpression(in);
  ConvertAccumulator(in, kIntegerType);
  return AccumulatorInteger(in);
}

uint8_t EvaluateByte(Interp& in) {
  int16_t value = EvaluateInteger(in);
  // Checked after conversion to an integer, so -1 and 256 are both refused.
  if (value < 0 || value > 255) RaiseError(in, kIllegalFunctionCall);
  CurrentChar(in);
  return static_cast<uint8_t>(value);
}

// Gives a 16-bit address from a number. Integers keep their bits, so -1 is 0xFFFF; 40000 becomes
// 40000 - 65536 = -25536, whose word is 0x9C40.
uint16_t AccumulatorToAddress(Interp& in) {
  uint8_t type = AccumulatorType(in);
  if (type == kStringType) RaiseError(in, kTypeMismatch);
  if (type != kIntegerType) {
    // Values from 32768 to 65535 stand for the words above 0x7FFF.
    StoreAccumulator(in, fv::AddressLimitOperand);
    auto setLimit = [&](uint32_t singleBits) {
      if (type == kDoubleType) {
        // A double begins with the same sign, exponent and leading fraction as a single, so the
        // single's bits go in the upper half with zeros below.
        SetAccumulatorDouble(in, static_cast<DoubleBits>(singleBits) << 32);
      } else {
        SetAccumulatorSingle(in, singleBits);
      }
    };
    setLimit(0x90000000);  // 32768
    // The comparison gives the sign of the stored value against the limit in the accumulator.
    bool atLeast32768 = CompareWithAccumulator(in, fv::AddressLimitOperand) >= 0;
    setLimit(0x907FFF00);  // 65535
    bool atMost65535 = CompareWithAccumulator(in, fv::AddressLimitOperand) <= 0;
    if (atLeast32768 && atMost65535) {
      setLimit(0x91000000);  // 65536
      ApplyArithmetic(in, ArithmeticOp::kSubtract, fv::AddressLimitOperand);
    } else {
      // The limits have overwritten the accumulator, so the value is reloaded; the conversion
      // below then deals with anything outside the integer range.
      LoadAccumulator(in, type, fv::AddressLimitOperand);
    }
  }
  ConvertAccumulator(in, kIntegerType);
  return static_cast<uint16_t>(AccumulatorInteger(in));
}

uint16_t EvaluateAddress(Interp& in) {
  EvaluateExpression(in);
  return AccumulatorToAddress(in);
}

uint16_t EvaluateString(Interp& in) {
  EvaluateExpression(in);
  RequireString(in);
  return AccumulatorString(in);
}

void RequireNumeric(Interp& in) {
  if (AccumulatorType(in) == kStringType) RaiseError(in, kTypeMismatch);
}

void RequireString(Interp& in) {
  if (AccumulatorType(in) != kStringType) RaiseError(in, kTypeMismatch);
}

void ConvertAccumulatorTo(Interp& in, uint8_t type) {
  ConvertAccumulator(in, type);
}

void ParseOperand(Interp& in) {
  // Variables and embedded constants first, in a frame of their own.
  uint8_t c = CurrentChar(in);
  if (IsLetterChar(c)) {
    LoadVariable(in);
    return;
  }
  // A control byte is a constant only where the fetch decoded one and parked on its marker; any
  // other control byte in the text (a hand-made file may hold one) is no operand.
  if (c < 0x20 && c != 0 && in.textPointer == fv::ConstantMarker) {
    LoadConstant(in);
    return;
  }
  ParseOtherOperand(in, c);
}

}  // namespace okb
