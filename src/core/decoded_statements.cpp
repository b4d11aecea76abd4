// Decoding LET, IF, GOTO, GOSUB, RETURN, FOR and NEXT statements into the table of decoded
// statements, and the parts of their runs that are not inline in the statement loop. Each
// decoded run does what the statement's handler does, by the same routines and in the same
// order, without reading the text: the look-ups and the conversions of constants were done
// once, when the entry was made.
#include "core/decoded_statements.h"

#include <cassert>
#include <cstring>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/control_flow.h"
#include "core/statement_loop.h"
#include "expr/decoded_expression.h"
#include "expr/decoded_strings.h"
#include "expr/evaluator.h"
#include "expr/operators.h"
#include "expr/variable_name.h"
#include "expr/variable_records.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/memory_checks.h"
#include "program/text_scan.h"
#include "program/tokens.h"

namespace okb {
namespace {

// What decoding a statement gave.
enum class Outcome {
  kDecoded,
  kFallback,  // the handler always runs (until the program or its variables change)
  kNotYet,    // the handler runs this time; its line numbers are not yet resolved to pointers
};

// The text pointer rests on a decoded constant rather than in the program text.
bool OnConstant(Interp& in) {
  return in.textPointer == fv::ConstantMarker || in.textPointer == fv::ConstantMarker + 1;
}

// The line-number or line-pointer constant the fetch just read: a resolved pointer gives its
// line record; an unresolved number the address of the constant in the text.
Outcome LineTarget(Interp& in, uint8_t c, DecodedBranch* branch, uint16_t* target) {
  if (!OnConstant(in)) return Outcome::kFallback;
  if (c == constant::kLinePointer) {
    *branch = DecodedBranch::kLine;
    *target = Offset(in.mem.Word(fv::ConstantValue), 1);
    return Outcome::kDecoded;
  }
  if (c == constant::kLineNumber) {
    *branch = DecodedBranch::kLineLater;
    *target = static_cast<uint16_t>(in.mem.Word(fv::ConstantResumePointer) - 3);
    return Outcome::kNotYet;
  }
  return Outcome::kFallback;
}

// The branch after THEN, GOTO or ELSE at `at`.
void DecodeBranch(Interp& in, uint16_t at, DecodedBranch* branch, uint16_t* target) {
  in.textPointer = at;
  uint8_t c = NextChar(in);
  if (LineTarget(in, c, branch, target) == Outcome::kFallback) *branch = DecodedBranch::kText;
}

// The statement ends here: its ':' or end byte in the program text.
bool AtStatementEnd(Interp& in, DecodedStatement& entry) {
  if (!IsEndOfStatement(CurrentChar(in)) || OnConstant(in)) return false;
  entry.end = in.textPointer;
  return true;
}

Outcome DecodeLet(Interp& in, DecodedStatement& entry, DecodedOpList& list) {
  uint16_t target;
  if (!DecodeAssignmentTarget(in, list, &target, &entry.type)) return Outcome::kFallback;
  if (CurrentChar(in) != token::kEqual) return Outcome::kFallback;
  entry.expressionAt = in.textPointer;
  NextChar(in);
  if (!DecodeExpression(in, list, entry.type) || !AtStatementEnd(in, entry)) {
    return Outcome::kFallback;
  }
  entry.kind = DecodedKind::kLet;
  entry.target = target;
  entry.elementTarget = target == 0;
  return Outcome::kDecoded;
}

Outcome DecodeIf(Interp& in, DecodedStatement& entry, DecodedOpList& list) {
  entry.expressionAt = in.textPointer;
  NextChar(in);
  if (!DecodeExpression(in, list)) return Outcome::kFallback;
  uint8_t c = CurrentChar(in);
  if (c == ',') c = NextChar(in);
  if ((c != token::kThen && c != token::kGoto) || OnConstant(in)) return Outcome::kFallback;
  entry.kind = DecodedKind::kIf;
  entry.thenAt = in.textPointer;
  DecodeBranch(in, entry.thenAt, &entry.thenBranch, &entry.thenTarget);
  entry.elseAt = FindMatchingElse(in.mem, entry.thenAt);
  if (in.mem[entry.elseAt] == 0) {
    entry.elseBranch = DecodedBranch::kLineEnd;
  } else {
    DecodeBranch(in, entry.elseAt, &entry.elseBranch, &entry.elseTarget);
  }
  return Outcome::kDecoded;
}

Outcome DecodeJump(Interp& in, DecodedStatement& entry, DecodedKind kind) {
  uint8_t c = NextChar(in);
  DecodedBranch branch;
  // An unresolved number waits for the handler, which resolves it.
  Outcome outcome = LineTarget(in, c, &branch, &entry.target);
  if (outcome != Outcome::kDecoded) return outcome;
  entry.kind = kind;
  entry.resume = in.mem.Word(fv::ConstantResumePointer);
  return Outcome::kDecoded;
}

// Longest NEXT list decoded; longer ones are left to the handler.
constexpr int kMostDecodedNextVariables = 8;

// One loop variable of a NEXT list at the text pointer, read as NEXT reads it: `*variable` is
// its value's address (0 when the list ends here, a NEXT of any loop).
bool DecodeNextVariable(Interp& in, uint16_t* variable, uint8_t* type = nullptr) {
  *variable = 0;
  uint8_t c = CurrentChar(in);
  if (IsEndOfStatement(c)) return true;
  if (c < 'A' || c > 'Z') return false;
  VariableName name = ParseVariableName(in);
  c = CurrentChar(in);
  if (c == '(' || c == '[' || name.type == kStringType) return false;
  uint16_t record = FindSimpleVariableRecord(in, name);
  if (record == 0) return false;
  *variable = VariableRecordValue(in.mem, record);
  if (type != nullptr) *type = name.type;
  return true;
}

// NEXT with its list: the first variable in `target` and `resume` (its place in the list),
// each further one as an op (its address and place).
Outcome DecodeNext(Interp& in, DecodedStatement& entry, DecodedOpList& list) {
  NextChar(in);
  entry.resume = in.textPointer;
  if (!DecodeNextVariable(in, &entry.target, &entry.type)) return Outcome::kFallback;
  while (CurrentChar(in) == ',' && !OnConstant(in)) {
    if (list.count + 1 == kMostDecodedNextVariables) return Outcome::kFallback;
    NextChar(in);
    DecodedOp& op = list.ops[list.count++];
    op.value = in.textPointer;
    if (!DecodeNextVariable(in, &op.address)) return Outcome::kFallback;
  }
  if (!AtStatementEnd(in, entry)) return Outcome::kFallback;
  entry.kind = DecodedKind::kNext;
  return Outcome::kDecoded;
}

// RETURN without a line number.
Outcome DecodeReturn(Interp& in, DecodedStatement& entry) {
  NextChar(in);
  if (!AtStatementEnd(in, entry)) return Outcome::kFallback;
  entry.kind = DecodedKind::kReturn;
  return Outcome::kDecoded;
}

Outcome DecodeFor(Interp& in, DecodedStatement& entry, DecodedOpList& list) {
  const DataArea& m = in.mem;
  uint8_t c = NextChar(in);
  if (c < 'A' || c > 'Z') return Outcome::kFallback;
  VariableName name = ParseVariableName(in);
  if ((name.type != kIntegerType && name.type != kSingleType) || CurrentChar(in) == '(' ||
      CurrentChar(in) == '[') {
    return Outcome::kFallback;
  }
  uint16_t record = FindSimpleVariableRecord(in, name);
  if (record == 0 || CurrentChar(in) != token::kEqual) return Outcome::kFallback;
  entry.target = VariableRecordValue(m, record);
  entry.type = name.type;
  NextChar(in);
  // Each part is converted to the variable's type right after it: a narrower constant is
  // widened now.
  if (!DecodeExpression(in, list, entry.type) || CurrentChar(in) != token::kTo || OnConstant(in)) {
    return Outcome::kFallback;
  }
  uint16_t scanStart = in.textPointer;
  entry.limitOp = static_cast<uint8_t>(list.count);
  NextChar(in);
  if (!DecodeExpression(in, list, entry.type)) return Outcome::kFallback;
  entry.stepOp = static_cast<uint8_t>(list.count);
  if (CurrentChar(in) == token::kStep) {
    NextChar(in);
    if (!DecodeExpression(in, list, entry.type)) return Outcome::kFallback;
  }
  if (!AtStatementEnd(in, entry)) return Outcome::kFallback;
  entry.bodyPointer = StatementEndFrom(m, scanStart);
  ScanResult next =
      ScanForward(m, entry.bodyPointer, m.Word(fv::CurrentLineNumber), LoopKind::kForNext);
  if (!next.found) return Outcome::kFallback;
  entry.nextPosition = next.position;
  entry.nextLine = next.lineNumber;
  // The NEXT's first variable as its first pass reads it, when it is one decoding reads.
  in.textPointer = next.position;
  uint16_t nextVariable;
  if (DecodeNextVariable(in, &nextVariable)) entry.afterNextVariable = in.textPointer;
  entry.kind = DecodedKind::kFor;
  return Outcome::kDecoded;
}

// The outcome of a statement decoded by the decoder of its own kind.
Outcome Decoded(bool decoded, DecodedStatement& entry, DecodedKind kind) {
  if (!decoded) return Outcome::kFallback;
  entry.kind = kind;
  return Outcome::kDecoded;
}

Outcome Decode(Interp& in, DecodedStatement& entry, DecodedOpList& list) {
  uint8_t c = CurrentChar(in);
  try {
    if (DecodeStringStatement(in, entry, list)) return Outcome::kDecoded;
    switch (c) {
      case token::kLet:
        NextChar(in);
        return DecodeLet(in, entry, list);
      case token::kIf:
        return DecodeIf(in, entry, list);
      case token::kGoto:
        return DecodeJump(in, entry, DecodedKind::kGoto);
      case token::kGosub:
        return DecodeJump(in, entry, DecodedKind::kGosub);
      case token::kNext:
        return DecodeNext(in, entry, list);
      case token::kReturn:
        return DecodeReturn(in, entry);
      case token::kFor:
        return DecodeFor(in, entry, list);
      case token::kPrint:
        return Decoded(DecodePrint(in, entry, list), entry, DecodedKind::kPrint);
      case token::kInput:
        return Decoded(DecodeInputFile(in, entry, list), entry, DecodedKind::kInputFile);
      case token::kWend:
        return Decoded(DecodeWend(in, entry, list), entry, DecodedKind::kWend);
      default:
        if (c >= 'A' && c <= 'Z') return DecodeLet(in, entry, list);
        return Outcome::kFallback;
    }
  } catch (const BasicError&) {
    // A name the token walk refuses: it raises the error itself, at its point of the walk.
    return Outcome::kFallback;
  }
}

#ifndef NDEBUG
// Whether a second walk of the step would be seen: an overflow or division notice shown again,
// the random sequence moved on.
bool SecondWalkVisible(const DecodedOp& op) {
  switch (static_cast<DecodedOpCode>(op.code)) {
    case DecodedOpCode::kArithmetic:
    case DecodedOpCode::kArithmeticAt:
    case DecodedOpCode::kPowerLeft:
    case DecodedOpCode::kPower:
    case DecodedOpCode::kFunction:
    case DecodedOpCode::kRandom:
    case DecodedOpCode::kStringFunction:
      return true;
    case DecodedOpCode::kLogical:
      return op.type == kModPrecedence || op.type == kIntegerDividePrecedence;
    default:
      return false;
  }
}

// The token walk's value of the expression after `at`; false when it raised an error or a
// second walk would be seen.
bool TokenWalkValue(Interp& in, uint16_t at, const DecodedStatement& entry, uint8_t* value) {
  const DataArea& m = in.mem;
  for (uint16_t i = 0; i < entry.opCount; ++i) {
    if (SecondWalkVisible(in.exec.decoded.ops[entry.firstOp + i])) return false;
  }
  uint16_t textPointer = in.textPointer, stackPointer = in.stackPointer;
  bool evaluated = true;
  in.textPointer = at;
  try {
    NextChar(in);
    EvaluateExpression(in);
    if (entry.kind == DecodedKind::kLet || entry.kind == DecodedKind::kSingleArithmetic ||
        entry.kind == DecodedKind::kCopy || entry.kind == DecodedKind::kValueLet ||
        entry.kind == DecodedKind::kProductSum || entry.kind == DecodedKind::kElementStore) {
      ConvertAccumulator(in, entry.type);
    }
    value[0] = AccumulatorType(in);
    std::memcpy(value + 1, m.At(AccumulatorValueAddress(value[0])), value[0]);
  } catch (const BasicError&) {
    evaluated = false;
  }
  in.textPointer = textPointer;
  in.stackPointer = stackPointer;
  return evaluated;
}

#endif

}  // namespace

#ifndef NDEBUG
DecodedValueCheck::DecodedValueCheck(Interp& in, DecodedStatement& entry) : in_(in) {
  if (entry.runs++ % 32 == 0) active_ = TokenWalkValue(in, entry.expressionAt, entry, walked_);
}

void DecodedValueCheck::Compare() const {
  if (!active_) return;
  const DataArea& m = in_.mem;
  uint8_t type = AccumulatorType(in_);
  [[maybe_unused]] bool same =
      type == walked_[0] &&
      std::memcmp(m.At(AccumulatorValueAddress(type)), walked_ + 1, type) == 0;
  assert(same && "a decoded expression differs from the token walk");
}
#endif

void BranchFromText(Interp& in, DecodedBranch branch, uint16_t at, uint16_t target, uint16_t site,
                    bool elseBranch) {
  in.textPointer = at;
  TakeBranch(in);
  if (branch != DecodedBranch::kLineLater || in.mem[target] != constant::kLinePointer) return;
  DecodedStatement& entry = in.exec.decoded.At(site);
  if (entry.site != site || entry.generation != in.exec.decodeGeneration) return;
  uint16_t record = Offset(in.mem.Word(Offset(target, 1)), 1);
  if (elseBranch) {
    entry.elseBranch = DecodedBranch::kLine;
    entry.elseTarget = record;
  } else {
    entry.thenBranch = DecodedBranch::kLine;
    entry.thenTarget = record;
  }
}

bool RunDecodedForEntry(Interp& in, const DecodedStatement& entry) {
  // The limit and the step are evaluated with two words of the frame pushed, after a check
  // for eight.
  if (!DecodedOpsHaveRoom(in, static_cast<uint16_t>(entry.stackBytes + 16))) return false;
  // The parts' places are copied: the loop's first pass runs no statement, and the pool is
  // never reallocated, so the ops stay where they are whatever the table does.
  RunDecodedFor(in, {entry.target,
                     entry.type,
                     entry.stepOp != entry.opCount,
                     entry.bodyPointer,
                     entry.nextPosition,
                     entry.nextLine,
                     entry.afterNextVariable,
                     in.exec.decoded.ops.data() + entry.firstOp,
                     {0, entry.limitOp, entry.stepOp, entry.opCount}});
  return true;
}

void RunDecodedNextList(Interp& in, const DecodedStatement& entry) {
  if (StepNextOfVariable(in, entry.resume, entry.target, entry.end)) return;
  // Each loop of the list that closes hands on to the next variable.
  const DecodedOp* op = in.exec.decoded.ops.data() + entry.firstOp;
  for (const DecodedOp* end = op + entry.opCount; op != end; ++op) {
    if (StepNextOfVariable(in, static_cast<uint16_t>(op->value), op->address, entry.end)) return;
  }
}

DecodedRun DecodeAndRunStatement(Interp& in, DecodedSite where) {
  const DataArea& m = in.mem;
  uint16_t site = in.textPointer;
  if (!in.exec.decode || m.Word(fv::CurrentLineNumber) == fv::kDirectModeLine ||
      site < m.Word(fv::ProgramTextStart) || site >= m.Word(fv::VariablesStart)) {
    return DecodedRun::HandlerRuns();
  }
  DecodedStatements& table = in.exec.decoded;
  if (table.entries.empty()) {
    table.entries.resize(DecodedStatements::kEntries);
    table.ops.reserve(DecodedStatements::kPoolOps);
  }
  uint64_t bounds = DecodedTableBounds(m);
  if (table.poolGeneration == in.exec.decodeGeneration && bounds != table.knownBounds) {
    ForgetDecodedStatements(in.exec);
  }
  DecodedStatement entry;
  DecodedOpList list;
  Outcome outcome = Outcome::kFallback;
  if (where == DecodedSite::kFirstCharacter || !IsEndOfStatement(NextChar(in))) {
    outcome = Decode(in, entry, list);
  }
  in.textPointer = site;
  if (outcome == Outcome::kNotYet) return DecodedRun::HandlerRuns();
  if (outcome == Outcome::kFallback) entry.kind = DecodedKind::kFallback;
  if (table.poolGeneration != in.exec.decodeGeneration ||
      table.ops.size() + list.count > DecodedStatements::kPoolOps) {
    if (table.poolGeneration == in.exec.decodeGeneration) ForgetDecodedStatements(in.exec);
    table.ops.clear();
    table.poolGeneration = in.exec.decodeGeneration;
    table.knownBounds = bounds;
  }
  entry.site = site;
  entry.generation = in.exec.decodeGeneration;
  entry.firstOp = static_cast<uint16_t>(table.ops.size());
  entry.opCount = static_cast<uint8_t>(list.count);
  entry.stackBytes = static_cast<uint16_t>(list.mostHeld);
  entry.stackLimit = DecodedStackLimit(m, entry.stackBytes);
  entry.variableOperation = IsVariableOperation(list.ops, list.count);
  entry.elementConstant = IsElementConstant(list.ops, list.count);
  ChooseQuickForm(entry, list.ops, m);
  table.ops.insert(table.ops.end(), list.ops, list.ops + list.count);
  DecodedStatement& slot = table.At(site);
  slot = entry;
  return RunDecodedEntry(in, slot);
}

}  // namespace okb
