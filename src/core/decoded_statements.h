// Running statements from their decoded forms: the statement loop's look-up before a handler, and
// the runs it takes inline.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "base/decoded_statements.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/control_flow.h"
#include "core/decoded_io.h"
#include "core/decoded_quick.h"
#include "core/decoded_while.h"
#include "core/statement_loop.h"
#include "expr/decoded_expression.h"
#include "expr/decoded_strings.h"
#include "number/accumulator.h"
#include "program/memory_checks.h"

namespace okb {

// Where the text pointer rests when a statement is looked up, which is its key in the table:
// on the ':' or line header before it (the statement loop), or on its first character (the
// statements after THEN and ELSE).
enum class DecodedSite { kSeparator, kFirstCharacter };

// VariablesStart, ArraysStart and ArraysEnd in one word, read in one load.
inline uint64_t DecodedTableBounds(const DataArea& m) {
  static_assert(fv::ArraysStart == fv::VariablesStart + 2 &&
                fv::ArraysEnd == fv::VariablesStart + 4 && fv::VariablesStart + 8 < 0x100);
  uint64_t bounds;
  std::memcpy(&bounds, m.At(fv::VariablesStart), 8);
  return bounds & 0xFFFF'FFFF'FFFF;
}

// The runs of the decoded kinds that are not inline below; false when the handler must run
// after all (see RunDecodedStatement).
bool RunDecodedForEntry(Interp& in, const DecodedStatement& entry);
void RunDecodedNextList(Interp& in, const DecodedStatement& entry);

// An IF branch the token walk takes from the text at `at`. A line number it resolves is kept
// in the entry at `site` for the next run.
[[gnu::noinline]] void BranchFromText(Interp& in, DecodedBranch branch, uint16_t at,
                                      uint16_t target, uint16_t site, bool elseBranch);

#ifndef NDEBUG
// Debug builds compare a decoded expression's value with the token walk's, now and then.
struct DecodedValueCheck {
  DecodedValueCheck(Interp& in, DecodedStatement& entry);
  void Compare() const;

 private:
  Interp& in_;
  bool active_ = false;
  uint8_t walked_[9] = {};
};
#endif

// A jump to the line record `record`; returns the text pointer it leaves.
inline uint16_t EnterDecodedLine(Interp& in, uint16_t record) {
  uint16_t at = EnterLineRecord(in, record);
  NotifyProgramRunning(in);
  return at;
}

// Runs the expression of `entry`, converted to the type of a LET's target (`kLet`); returns
// the element address a target step kept.
template <bool kLet>
[[gnu::always_inline]] inline uint16_t RunDecodedExpression(Interp& in, DecodedStatement& entry) {
#ifndef NDEBUG
  DecodedValueCheck check(in, entry);
#endif
  const DecodedOp* ops = in.exec.decoded.ops.data() + entry.firstOp;
  uint16_t element = 0;
  if (entry.variableOperation) {
    RunVariableOperation(in, ops);
  } else if (entry.elementConstant) {
    if (!RunElementConstant(in, ops, &element)) {
      element = RunAccumulatorSteps(in, ops + 1 + ops->address, ops + entry.opCount);
    }
  } else {
    element = RunDecodedOps(in, ops, ops + entry.opCount);
  }
  // ConvertAccumulator, its test written out: in the loop the compiler would call it.
  if (kLet && AccumulatorType(in) != entry.type) {
    ConvertAccumulatorType(in, entry.type);
  }
#ifndef NDEBUG
  check.Compare();
#endif
  return element;
}

[[gnu::always_inline]] inline bool RunDecodedLet(Interp& in, DecodedStatement& entry) {
  if (!DecodedEntryHasRoom(in, entry)) return false;
  uint16_t element = RunDecodedExpression<true>(in, entry);
  uint16_t target = entry.elementTarget ? element : entry.target;
  // The accumulator holds the target's type now: StoreAccumulator's copy without its switch.
  uint8_t* base = in.mem.base();
  if (entry.type == kSingleType) {
    std::memmove(base + target, base + fv::NumericAccumulator, 4);
  } else if (entry.type == kIntegerType) {
    std::memmove(base + target, base + fv::NumericAccumulator, 2);
  } else {
    StoreAccumulator(in, target);
  }
  in.textPointer = entry.end;
  return true;
}

// Whether the condition in the accumulator holds; a relation leaves an integer.
inline bool DecodedConditionHolds(Interp& in) {
  if (AccumulatorType(in) == kIntegerType) [[likely]] {
    return AccumulatorInteger(in) != 0;
  }
  return AccumulatorSign(in) != 0;
}

// What a decoded run gives the statement loop: the text pointer it left (also in
// Interp::textPointer), which the loop carries on in a register, or none when the statement's
// handler must run after all. A class, so that a run's bool cannot pass for a text pointer.
class DecodedRun {
 public:
  static constexpr DecodedRun HandlerRuns() { return DecodedRun(); }
  constexpr explicit DecodedRun(uint16_t textPointer) : textPointer_(textPointer) {}
  constexpr bool ran() const { return textPointer_ >= 0; }
  constexpr uint16_t textPointer() const { return static_cast<uint16_t>(textPointer_); }

 private:
  constexpr DecodedRun() = default;
  int32_t textPointer_ = -1;
};

// The outcome of a run that says whether it ran, having left the text pointer at `textPointer`
// (a field of the entry, which the run does not change).
[[gnu::always_inline]] inline DecodedRun RanTo(bool ran, uint16_t textPointer) {
  return ran ? DecodedRun(textPointer) : DecodedRun::HandlerRuns();
}

// The same for a run that left the text pointer anywhere: read here, after the run.
[[gnu::always_inline]] inline DecodedRun Ran(bool ran, const Interp& in) {
  return ran ? DecodedRun(in.textPointer) : DecodedRun::HandlerRuns();
}

// The branch of IF that `condition` takes; returns the text pointer it leaves.
[[gnu::always_inline]] inline DecodedRun TakeDecodedBranch(Interp& in,
                                                           const DecodedStatement& entry,
                                                           bool condition) {
  // The branch is read before it runs: a statement after THEN may decode into this entry.
  DecodedBranch branch = condition ? entry.thenBranch : entry.elseBranch;
  uint16_t at = condition ? entry.thenAt : entry.elseAt;
  uint16_t target = condition ? entry.thenTarget : entry.elseTarget;
  if (branch == DecodedBranch::kLine) return DecodedRun(EnterDecodedLine(in, target));
  if (branch == DecodedBranch::kLineEnd) {
    in.textPointer = at;
    return DecodedRun(at);
  }
  BranchFromText(in, branch, at, target, entry.site, !condition);
  return DecodedRun(in.textPointer);
}

[[gnu::always_inline]] inline DecodedRun RunDecodedIf(Interp& in, DecodedStatement& entry) {
  if (!DecodedEntryHasRoom(in, entry)) return DecodedRun::HandlerRuns();
  RunDecodedExpression<false>(in, entry);
  return TakeDecodedBranch(in, entry, DecodedConditionHolds(in));
}

// A quick LET (`run` one of core/decoded_quick.h's), or its general form when the quick run
// declines.
template <bool (*run)(Interp&, const DecodedStatement&)>
[[gnu::always_inline]] inline DecodedRun RunQuickLet(Interp& in, DecodedStatement& entry) {
#ifndef NDEBUG
  DecodedValueCheck check(in, entry);
#endif
  if (!run(in, entry)) return RanTo(RunDecodedLet(in, entry), entry.end);
#ifndef NDEBUG
  check.Compare();
#endif
  return DecodedRun(entry.end);
}

// A quick IF, the same way.
template <int (*run)(Interp&, const DecodedStatement&)>
[[gnu::always_inline]] inline DecodedRun RunQuickIf(Interp& in, DecodedStatement& entry) {
#ifndef NDEBUG
  DecodedValueCheck check(in, entry);
#endif
  int condition = run(in, entry);
  if (condition < 0) return RunDecodedIf(in, entry);
#ifndef NDEBUG
  check.Compare();
#endif
  return TakeDecodedBranch(in, entry, condition != 0);
}

// Runs a decoded entry; returns the text pointer it left (Ran for a run that says only
// whether it ran). Every kind has its case here (the compiler warns of one missing).
[[gnu::always_inline]] inline DecodedRun RunDecodedEntry(Interp& in, DecodedStatement& entry) {
  switch (entry.kind) {
    case DecodedKind::kFallback:
      return DecodedRun::HandlerRuns();
    case DecodedKind::kLet:
      return RanTo(RunDecodedLet(in, entry), entry.end);
    case DecodedKind::kIf:
      return RunDecodedIf(in, entry);
    case DecodedKind::kGoto:
      return DecodedRun(EnterDecodedLine(in, entry.target));
    case DecodedKind::kGosub:
      CheckStackRoom(in, 3);
      PushGosubFrame(in, 0, entry.resume);
      return DecodedRun(EnterDecodedLine(in, entry.target));
    case DecodedKind::kReturn:
      ReturnFromGosub(in);
      return DecodedRun(in.textPointer);
    case DecodedKind::kNext:
      if (entry.opCount == 0 && entry.type == kSingleType) {
        return DecodedRun(StepNextOfSingle(in, entry.resume, entry.target, entry.end));
      }
      if (entry.opCount == 0) {
        StepNextOfVariable(in, entry.resume, entry.target, entry.end);
      } else {
        RunDecodedNextList(in, entry);
      }
      return DecodedRun(in.textPointer);
    case DecodedKind::kFor:
      return Ran(RunDecodedForEntry(in, entry), in);
    case DecodedKind::kStringLet:
    case DecodedKind::kMidStatement:
      return Ran(RunDecodedStringStatement(in, entry), in);
    case DecodedKind::kSingleArithmetic:
      return RunQuickLet<RunQuickSingleArithmetic>(in, entry);
    case DecodedKind::kSingleRelation:
      return RunQuickIf<RunQuickSingleRelation>(in, entry);
    case DecodedKind::kCopy:
      return RunQuickLet<RunQuickCopy>(in, entry);
    case DecodedKind::kValueLet:
      return RunQuickLet<RunQuickValueLet>(in, entry);
    case DecodedKind::kProductSum:
      return RunQuickLet<RunQuickProductSum>(in, entry);
    case DecodedKind::kElementStore:
      return RunQuickLet<RunQuickElementStore>(in, entry);
    case DecodedKind::kElementRelation:
      return RunQuickIf<RunQuickElementRelation>(in, entry);
    case DecodedKind::kPrint:
      return Ran(RunDecodedPrint(in, entry), in);
    case DecodedKind::kInputFile:
      return Ran(RunDecodedInputFile(in, entry), in);
    case DecodedKind::kWend:
      return Ran(RunDecodedWend(in, entry), in);
  }
  __builtin_unreachable();
}

// The look-up missed: decodes the statement at the text pointer and runs it as below.
DecodedRun DecodeAndRunStatement(Interp& in, DecodedSite site);

// Runs the statement at the text pointer (`site`) from its decoded form, decoding it first the
// first time it runs, and returns the text pointer where the statement's handler would have
// left it. Returns DecodedRun::HandlerRuns(), having changed nothing, when the handler must run:
// the statement is of a kind that is not decoded, it is in a direct line, or its text does not
// allow decoding yet.
[[gnu::always_inline]] inline DecodedRun RunDecodedStatement(Interp& in, DecodedSite where,
                                                             uint16_t site) {
  DecodedStatements& table = in.exec.decoded;
  // The table is made by the first decoding, which the decoded path being off prevents.
  if (DecodedStatement* entries = table.entries.data()) [[likely]] {
    DecodedStatement& entry = entries[site % DecodedStatements::kEntries];
    if (entry.site == site && entry.generation == in.exec.decodeGeneration) [[likely]] {
      // Every path that moves the tables starts a new generation; debug builds check it here.
      assert(DecodedTableBounds(in.mem) == table.knownBounds &&
             entry.stackLimit == DecodedStackLimit(in.mem, entry.stackBytes));
      return RunDecodedEntry(in, entry);
    }
  }
  return DecodeAndRunStatement(in, where);
}

}  // namespace okb
