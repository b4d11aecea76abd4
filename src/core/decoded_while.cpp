// Decoding WEND statements with the condition of their WHILE, and running that condition.
#include "core/decoded_while.h"

#include "base/fixed_variables.h"
#include "files/file_io.h"
#include "number/accumulator.h"
#include "number/overflow_report.h"
#include "program/char_fetch.h"
#include "program/tokens.h"

namespace okb {
namespace {

// The stack the token walk of `NOT EOF(d)` checks for: two precedence words and the file
// number's evaluation level.
constexpr uint16_t kEndOfFileConditionStack = 8;

bool OnConstant(Interp& in) {
  return in.textPointer == fv::ConstantMarker || in.textPointer == fv::ConstantMarker + 1;
}

// `[NOT] EOF([#]d)` at the text pointer, ending the statement. The tokenizer stores a '+'
// after WHILE, which the evaluator reads as a unary plus.
bool DecodeEndOfFileCondition(Interp& in, DecodedOpList& list) {
  uint8_t c = CurrentChar(in);
  if (c == token::kPlus) c = NextChar(in);
  bool negated = c == token::kNot;
  if (negated) c = NextChar(in);
  if (c != token::kPrefixFF || in.mem[Offset(in.textPointer, 1)] != token::ff::kEof) return false;
  ++in.textPointer;
  if (NextChar(in) != '(') return false;
  c = NextChar(in);
  if (c == '#') c = NextChar(in);
  if (!OnConstant(in) || c < constant::kDigitZero || c > constant::kDigitNine) return false;
  uint16_t number = static_cast<uint16_t>(c - constant::kDigitZero);
  if (NextChar(in) != ')' || OnConstant(in)) return false;
  NextChar(in);
  list.ops[list.count++] = {kEndOfFileCondition, negated, number, 0};
  list.mostHeld = kEndOfFileConditionStack;
  return true;
}

}  // namespace

bool DecodeWhileCondition(Interp& in, uint16_t at, DecodedOpList& list, uint16_t* end) {
  in.textPointer = at;
  // A condition that starts with a constant is kept as the place of the constant decoded last.
  if (OnConstant(in)) return false;
  if (!DecodeEndOfFileCondition(in, list)) {
    in.textPointer = at;
    list = {};
    CurrentChar(in);
    if (!DecodeExpression(in, list)) return false;
  }
  if (!IsEndOfStatement(CurrentChar(in)) || OnConstant(in)) return false;
  *end = in.textPointer;
  return true;
}

void RunWhileCondition(Interp& in, const DecodedStatement& entry) {
  const DecodedOp* op = in.exec.decoded.ops.data() + entry.firstOp;
  if (op->code != kEndOfFileCondition) {
    RunDecodedOps(in, op, op + entry.opCount);
    return;
  }
  // The file number's parse leaves its value in the accumulator; notices are off from there.
  SetOverflowNoticeState(in, 0);
  SetAccumulatorInteger(in, static_cast<int16_t>(op->address));
  bool atEnd = FileAtEnd(in, static_cast<uint8_t>(op->address));
  SetAccumulatorInteger(in, static_cast<int16_t>(atEnd == (op->type != 0) ? 0 : -1));
}

}  // namespace okb
