// FOR, NEXT, WHILE and WEND: their control-stack frames and the walks to the closing keyword.
#include <cstring>

#include "base/control_variables.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/control_flow.h"
#include "core/decoded_while.h"
#include "core/memory_layout.h"
#include "expr/decoded_expression.h"
#include "expr/evaluator.h"
#include "expr/expr_variables.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "number/float_core.h"
#include "number/single_arithmetic.h"
#include "number/single_values.h"
#include "program/char_fetch.h"
#include "program/text_scan.h"
#include "program/tokens.h"

namespace okb {
namespace {

// FOR frame layout, byte offsets from the frame's newest word.
constexpr uint16_t kForVariable = 2;
constexpr uint16_t kForNextPointer = 4;
constexpr uint16_t kForStepSign = 6;  // and the loop type minus 3 in the byte after it
constexpr uint16_t kForSingleStep = 8;
constexpr uint16_t kForSingleLimit = 12;
constexpr uint16_t kForIntegerStep = 12;
constexpr uint16_t kForIntegerLimit = 14;
constexpr uint16_t kForLineNumber = 16;
constexpr uint16_t kForBodyPointer = 18;

// WHILE frame layout.
constexpr uint16_t kWhileAfterWend = 2;
constexpr uint16_t kWhileCondition = 4;
constexpr uint16_t kWhileLineNumber = 6;
constexpr uint16_t kWhileMarkerWord = uint16_t{kWhileFrameMarker} << 8 | kWhileFrameMarker;

constexpr uint8_t kStepPositive = 1;
constexpr uint8_t kStepNegative = 0xFF;
constexpr uint8_t kStepZero = 2;

// The kinds of text walk kept in the loop scan cache.
constexpr uint8_t kForWalk = 1;
constexpr uint8_t kWhileWalk = 2;

SingleBits SingleAt(const DataArea& m, uint16_t address) {
  SingleBits bits;
  std::memcpy(&bits, m.At(address), 4);
  return bits;
}

void SetSingleAt(const DataArea& m, uint16_t address, SingleBits bits) {
  std::memcpy(m.At(address), &bits, 4);
}

uint8_t SignByte(int sign) {
  return sign > 0 ? kStepPositive : sign < 0 ? kStepNegative : kStepZero;
}

// Whether a loop whose step has this sign is over at `comparison`, the sign of the new value
// minus the limit: only passing the limit in the step's direction ends it.
bool PassedLimit(int comparison, uint8_t stepSign) {
  return stepSign == kStepPositive ? comparison > 0 : stepSign == kStepNegative && comparison < 0;
}

// A FOR frame's bytes copied out of the data area, so that its fields are plain reads.
struct ForFrame {
  uint8_t bytes[kForFrameSize];

  uint16_t Word(uint16_t offset) const {
    uint16_t word;
    std::memcpy(&word, bytes + offset, 2);
    return word;
  }
  SingleBits Single(uint16_t offset) const {
    SingleBits bits;
    std::memcpy(&bits, bytes + offset, 4);
    return bits;
  }
};

ForFrame ReadForFrame(const DataArea& m, uint16_t frame) {
  ForFrame copy;
  if (frame <= DataArea::kSize - kForFrameSize) {
    std::memcpy(copy.bytes, m.At(frame), kForFrameSize);
  } else {
    for (uint16_t i = 0; i < kForFrameSize; ++i) copy.bytes[i] = m[Offset(frame, i)];
  }
  return copy;
}

// The innermost loop is the usual one to close, so it is tried before the full search.
bool NewestFrameIsForOf(const DataArea& m, uint16_t frame, uint16_t variable) {
  return m[Offset(frame, 1)] == kForFrameMarker &&
         (variable == 0 || m.Word(Offset(frame, kForVariable)) == variable);
}

// One NEXT pass for `frame`: the variable gets its first or next value; returns true when the
// loop goes on (the text pointer is then at the loop body).
bool StepLoop(Interp& in, uint16_t frame, bool firstPass) {
  const DataArea m = in.mem;  // a copy: stores cannot change it
  const ForFrame f = ReadForFrame(m, frame);
  uint16_t variable = f.Word(kForVariable);
  uint8_t stepSign = f.bytes[kForStepSign];
  int comparison;
  if (f.bytes[kForStepSign + 1] == static_cast<uint8_t>(kIntegerType - 3)) {
    int32_t value = static_cast<int16_t>(m.Word(fv::ForInitialValue));
    if (!firstPass) {
      value = int32_t{static_cast<int16_t>(m.Word(variable))} +
              static_cast<int16_t>(f.Word(kForIntegerStep));
      if (value < -32768 || value > 32767) RaiseError(in, kOverflow);
    }
    m.SetWord(variable, static_cast<uint16_t>(value));
    int32_t limit = static_cast<int16_t>(f.Word(kForIntegerLimit));
    comparison = (value > limit) - (value < limit);
  } else {
    SingleBits value;
    if (firstPass) {
      value = SingleAt(m, fv::ForInitialValue);
    } else {
      LoadSingleConstant(in, f.Single(kForSingleStep));
      SetAccumulatorType(in, kSingleType);
      AddSingle(in, SingleAt(m, variable));
      value = AccumulatorSingle(in);
    }
    SetSingleAt(m, variable, value);
    // The limit stays in the accumulator, as a comparison with it leaves it.
    SingleBits limit = f.Single(kForSingleLimit);
    LoadSingleConstant(in, limit);
    SetAccumulatorType(in, kSingleType);
    comparison = float_core::SignOfSingleDifference(value, limit);
  }
  if (PassedLimit(comparison, stepSign)) return false;
  m.SetWord(fv::CurrentLineNumber, f.Word(kForLineNumber));
  in.textPointer = f.Word(kForBodyPointer);
  return true;
}

// A frame's word at `offset`, read where the frame lies.
uint16_t FrameWord(const uint8_t* frame, uint16_t offset) {
  uint16_t value;
  std::memcpy(&value, frame + offset, 2);
  return value;
}

bool IsIntegerLoop(const uint8_t* frame) {
  return frame[kForStepSign + 1] == static_cast<uint8_t>(kIntegerType - 3);
}

// The integer loop's next value with its overflow check; returns whether the loop is over.
[[gnu::always_inline]] inline bool StepIntegerLoop(Interp& in, const uint8_t* f) {
  const DataArea m = in.mem;  // a copy: stores cannot change it
  uint16_t variable = FrameWord(f, kForVariable);
  uint8_t stepSign = f[kForStepSign];
  int32_t limit = static_cast<int16_t>(FrameWord(f, kForIntegerLimit));
  int32_t value = int32_t{static_cast<int16_t>(m.Word(variable))} +
                  static_cast<int16_t>(FrameWord(f, kForIntegerStep));
  if (value < -32768 || value > 32767) RaiseError(in, kOverflow);
  m.SetWord(variable, static_cast<uint16_t>(value));
  return stepSign == kStepPositive ? value > limit : stepSign == kStepNegative && value < limit;
}

// The same for a single loop; the limit stays in the accumulator, as a comparison with it
// leaves it (and overwrites the sum there, which only an overflow needs stored).
[[gnu::always_inline]] inline bool StepSingleLoop(Interp& in, const uint8_t* f) {
  const DataArea m = in.mem;  // a copy: stores cannot change it
  uint16_t variable = FrameWord(f, kForVariable);
  uint8_t stepSign = f[kForStepSign];
  SingleBits step, limit;
  std::memcpy(&step, f + kForSingleStep, 4);
  std::memcpy(&limit, f + kForSingleLimit, 4);
  SingleBits old = SingleAt(m, variable);
  float_core::SingleResult sum = float_core::SingleSumValue(old, step);
  SingleBits value = sum.bits;
  if (sum.overflow) [[unlikely]]
    value = AddSingles(in, old, step);
  SetSingleAt(m, variable, value);
  LoadSingleConstant(in, limit);
  return PassedLimit(float_core::SignOfSingleDifference(value, limit), stepSign);
}

// A NEXT pass after the first for the frame at `f`, read where it lies (it does not wrap round
// the top of memory): the steps of StepLoop without the copy of the frame.
bool StepLoopInPlace(Interp& in, const uint8_t* f) {
  // The frame's words are read before the variable changes.
  uint8_t copy[kForFrameSize];
  std::memcpy(copy, f, kForFrameSize);
  if (IsIntegerLoop(copy) ? StepIntegerLoop(in, copy) : StepSingleLoop(in, copy)) return false;
  in.mem.SetWord(fv::CurrentLineNumber, FrameWord(copy, kForLineNumber));
  in.textPointer = FrameWord(copy, kForBodyPointer);
  return true;
}

// NEXT from the text pointer (the first character after NEXT or after a list comma). The
// first pass from FOR already knows its frame.
void RunNext(Interp& in, uint16_t firstPassFrame) {
  const DataArea m = in.mem;  // a copy: stores cannot change it
  uint16_t frame = firstPassFrame;
  for (;;) {
    uint16_t listPosition = in.textPointer;
    uint16_t variable = 0;
    if (!IsEndOfStatement(CurrentChar(in))) variable = LocateVariable(in);
    if (frame == 0) {
      frame = NewestFrameIsForOf(m, in.stackPointer, variable) ? in.stackPointer
                                                               : FindForFrame(in, variable);
      if (frame == 0 || m.Word(Offset(frame, kForNextPointer)) != listPosition) {
        RaiseError(in, kNextWithoutFor);
      }
      in.stackPointer = frame;
    }
    bool firstPass = m[fv::NextMode] == 0;
    m.SetByte(fv::NextMode, 1);
    uint16_t afterVariable = in.textPointer;
    if (StepLoop(in, frame, firstPass)) return;
    in.stackPointer = Offset(frame, kForFrameSize);
    in.textPointer = afterVariable;
    if (CurrentChar(in) != ',') return;
    NextChar(in);
    frame = 0;
  }
}

// The loop variable's converted value, kept as 2 or 4 bytes in host form.
uint32_t ConvertedValue(Interp& in, uint8_t type) {
  ConvertAccumulator(in, type);
  return type == kIntegerType ? static_cast<uint16_t>(AccumulatorInteger(in))
                              : AccumulatorSingle(in);
}

// Discards an earlier frame of this same FOR statement (entered again, e.g. by GOTO) with
// every frame above it; frames of the variable from other FOR statements stay.
void DiscardFrameOfSameFor(Interp& in, uint16_t variable, uint16_t bodyPointer) {
  const DataArea& m = in.mem;
  uint16_t saved = in.stackPointer;
  for (;;) {
    uint16_t frame = FindForFrame(in, variable);
    if (frame == 0) break;
    if (m.Word(Offset(frame, kForBodyPointer)) == bodyPointer) {
      in.stackPointer = Offset(frame, kForFrameSize);
      return;
    }
    in.stackPointer = Offset(frame, kForFrameSize);
  }
  in.stackPointer = saved;
}

// Ends a WHILE loop whose condition is false: its frame's `frameBytes` go and execution continues
// after the WEND on the WEND's line.
void LeaveWhileLoop(Interp& in, uint16_t frameBytes, uint16_t wendLine, uint16_t afterWend) {
  in.stackPointer = static_cast<uint16_t>(in.stackPointer + frameBytes);
  in.mem.SetWord(fv::CurrentLineNumber, wendLine);
  in.textPointer = afterWend;
}

// Evaluates a WHILE condition at `condition`: true continues the loop body behind the text
// pointer the evaluation leaves; false removes the frame's `frameBytes` and continues after the
// WEND.
bool WhileConditionHolds(Interp& in, uint16_t condition, uint16_t frameBytes, uint16_t wendLine,
                         uint16_t afterWend) {
  in.textPointer = condition;
  CurrentChar(in);
  EvaluateExpression(in);
  if (AccumulatorSign(in) != 0) return true;
  LeaveWhileLoop(in, frameBytes, wendLine, afterWend);
  return false;
}

// The FOR frame's words below its body pointer and line, from the newest: the marker, the
// variable, the NEXT's position, the step sign with the loop type, then the step and the limit
// (an integer loop's in the last two words).
struct ForFrameWords {
  uint16_t words[8];
};

[[gnu::always_inline]] inline ForFrameWords LowerForFrame(uint8_t type, uint16_t variable,
                                                          uint16_t nextPosition, uint32_t limit,
                                                          uint32_t step, int stepSign) {
  auto low = [](uint32_t value) { return static_cast<uint16_t>(value); };
  auto high = [](uint32_t value) { return static_cast<uint16_t>(value >> 16); };
  uint16_t sign = static_cast<uint16_t>(static_cast<uint8_t>(type - 3) << 8 | SignByte(stepSign));
  if (type == kIntegerType) {
    return {{uint16_t{kForFrameMarker} << 8, variable, nextPosition, sign, 0, 0, low(step),
             low(limit)}};
  }
  return {{uint16_t{kForFrameMarker} << 8, variable, nextPosition, sign, low(step), high(step),
           low(limit), high(limit)}};
}

// The rest of the frame, pushed as the words one by one would be, then the first pass of the
// loop from its NEXT. When the NEXT's first variable is known (`afterNextVariable` is where its
// text goes on) the pass needs no reading of the name.
void EnterForLoop(Interp& in, const ForFrameWords& lower, uint16_t nextLine,
                  uint16_t afterNextVariable = 0) {
  const DataArea& m = in.mem;
  // The room for these words was asked for with the frame's first two: no wrap below 0.
  in.stackPointer = static_cast<uint16_t>(in.stackPointer - sizeof lower.words);
  std::memcpy(m.At(in.stackPointer), lower.words, sizeof lower.words);
  m.SetWord(fv::CurrentLineNumber, nextLine);
  m.SetWord(fv::ScanLineNumber, nextLine);
  uint16_t frame = in.stackPointer;
  if (afterNextVariable == 0) {
    m.SetByte(fv::NextMode, 0);
    in.textPointer = lower.words[2];
    RunNext(in, frame);
    return;
  }
  m.SetByte(fv::NextMode, 1);
  if (StepLoop(in, frame, true)) return;
  in.stackPointer = Offset(frame, kForFrameSize);
  in.textPointer = afterNextVariable;
  // The loop did not run: the NEXT goes on with its list.
  if (CurrentChar(in) != ',') return;
  NextChar(in);
  RunNext(in, 0);
}

}  // namespace

void StatementFor(Interp& in) {
  const DataArea& m = in.mem;
  SetLookupMode(in, LookupMode::kSimpleOnly);
  uint16_t variable = LocateVariable(in);
  uint8_t type = m[fv::LastVariableType];
  if (CurrentChar(in) != token::kEqual) RaiseError(in, kSyntaxError);
  NextChar(in);
  EvaluateExpression(in);
  if (type != kIntegerType && type != kSingleType) RaiseError(in, kTypeMismatch);
  uint32_t initial = ConvertedValue(in, type);
  m.SetWord(fv::ForInitialValue, static_cast<uint16_t>(initial));
  m.SetWord(fv::ForInitialValue + 2, static_cast<uint16_t>(initial >> 16));

  uint16_t forLine = m.Word(fv::CurrentLineNumber);
  uint16_t scanStart = RawTextPointer(in);
  // A walk of this same text before gives the body pointer and the NEXT without walking.
  const LoopScanCache::Entry* walked = in.exec.loopScans.Find(m, scanStart, forLine, kForWalk);
  bool walkedBefore = walked != nullptr;
  ScanResult next{};
  uint16_t bodyPointer;
  if (walkedBefore) {
    bodyPointer = walked->statementEnd;
    next = {true, walked->closePosition, walked->closeLine};
  } else {
    bodyPointer = StatementEndFrom(m, scanStart);
  }
  DiscardFrameOfSameFor(in, variable, bodyPointer);
  CheckStackRoom(in, 8);
  in.Push(bodyPointer);
  in.Push(forLine);

  if (CurrentChar(in) != token::kTo) RaiseError(in, kSyntaxError);
  NextChar(in);
  EvaluateExpression(in);
  uint32_t limit = ConvertedValue(in, type);
  uint32_t step = type == kIntegerType ? 1 : kSingleOne;
  int stepSign = 1;
  if (CurrentChar(in) == token::kStep) {
    NextChar(in);
    EvaluateExpression(in);
    step = ConvertedValue(in, type);
    stepSign = AccumulatorSign(in);
  }
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);

  if (!walkedBefore) {
    next = ScanForward(m, bodyPointer, forLine, LoopKind::kForNext);
    if (!next.found) RaiseError(in, kForWithoutNext);
    in.exec.loopScans.Store(m, scanStart, forLine, kForWalk, bodyPointer, next.position,
                            next.lineNumber);
  }
  EnterForLoop(in, LowerForFrame(type, variable, next.position, limit, step, stepSign),
               next.lineNumber);
}

namespace {

// Part `part` of a decoded FOR into the accumulator: a constant or a variable as the step
// loop loads it, one operator on a variable as a LET's runs, anything else by the step loop.
[[gnu::always_inline]] inline void EvaluateForPart(Interp& in, const DecodedFor& loop, int part) {
  const DecodedOp* first = loop.ops + loop.parts[part];
  const DecodedOp* end = loop.ops + loop.parts[part + 1];
  auto code = static_cast<DecodedOpCode>(first->code);
  if (end == first + 1 && code == DecodedOpCode::kLoadConstant) {
    SetOverflowNoticeState(in, 0);
    LoadConstantBits(in, first->type, first->value);
  } else if (end == first + 1 && code == DecodedOpCode::kLoadVariable) {
    SetOverflowNoticeState(in, 0);
    LoadAccumulator(in, first->type, first->address);
  } else if (IsVariableOperation(first, static_cast<int>(end - first))) {
    RunVariableOperation(in, first);
  } else {
    RunDecodedOps(in, first, end);
  }
}

}  // namespace

void RunDecodedFor(Interp& in, const DecodedFor& loop) {
  const DataArea& m = in.mem;
  EvaluateForPart(in, loop, 0);
  uint32_t initial = ConvertedValue(in, loop.type);
  m.SetWord(fv::ForInitialValue, static_cast<uint16_t>(initial));
  m.SetWord(fv::ForInitialValue + 2, static_cast<uint16_t>(initial >> 16));
  uint16_t forLine = m.Word(fv::CurrentLineNumber);
  DiscardFrameOfSameFor(in, loop.variable, loop.bodyPointer);
  CheckStackRoom(in, 8);
  in.Push(loop.bodyPointer);
  in.Push(forLine);
  EvaluateForPart(in, loop, 1);
  uint32_t limit = ConvertedValue(in, loop.type);
  uint32_t step = loop.type == kIntegerType ? 1 : kSingleOne;
  int stepSign = 1;
  if (loop.hasStep) {
    EvaluateForPart(in, loop, 2);
    step = ConvertedValue(in, loop.type);
    stepSign = AccumulatorSign(in);
  }
  EnterForLoop(in,
               LowerForFrame(loop.type, loop.variable, loop.nextPosition, limit, step, stepSign),
               loop.nextLine, loop.afterNextVariable);
}

namespace {

// StepNextOfVariable beyond an integer loop of the newest frame.
[[gnu::noinline]] bool StepNextOfFrame(Interp& in, uint16_t listPosition, uint16_t variable,
                                       uint16_t afterList) {
  const DataArea m = in.mem;  // a copy: stores cannot change it
  uint16_t frame = in.stackPointer;
  if (!NewestFrameIsForOf(m, frame, variable)) frame = FindForFrame(in, variable);
  if (frame == 0 || m.Word(Offset(frame, kForNextPointer)) != listPosition) {
    RaiseError(in, kNextWithoutFor);
  }
  in.stackPointer = frame;
  bool again = frame <= DataArea::kSize - kForFrameSize ? StepLoopInPlace(in, m.At(frame))
                                                        : StepLoop(in, frame, false);
  if (again) return true;
  in.stackPointer = Offset(frame, kForFrameSize);
  in.textPointer = afterList;
  return false;
}

// The end of a NEXT pass of the newest frame, whose line and body pointer were read before
// the pass: the loop runs again, or the frame goes and the text goes on at `afterList`.
[[gnu::always_inline]] inline bool EndOfPass(Interp& in, bool over, uint16_t line, uint16_t body,
                                             uint16_t afterList) {
  if (over) {
    in.stackPointer = Offset(in.stackPointer, kForFrameSize);
    in.textPointer = afterList;
    return false;
  }
  in.mem.SetWord(fv::CurrentLineNumber, line);
  in.textPointer = body;
  return true;
}

// StepNextOfVariable for the newest frame, a single loop below the top of memory.
[[gnu::noinline]] bool StepNewestSingleLoop(Interp& in, uint16_t afterList) {
  uint16_t frame = in.stackPointer;
  const uint8_t* f = in.mem.At(frame);
  // As everywhere, the frame is read before the variable changes.
  uint16_t line = FrameWord(f, kForLineNumber);
  uint16_t body = FrameWord(f, kForBodyPointer);
  return EndOfPass(in, StepSingleLoop(in, f), line, body, afterList);
}

}  // namespace

bool StepNextOfVariable(Interp& in, uint16_t listPosition, uint16_t variable, uint16_t afterList) {
  const DataArea m = in.mem;  // a copy: stores cannot change it
  m.SetByte(fv::NextMode, 1);
  uint16_t frame = in.stackPointer;
  // Mostly the newest frame is the loop's, below the top of memory: its pass is taken here,
  // an integer loop's without a further call.
  if (frame > DataArea::kSize - kForFrameSize) {
    return StepNextOfFrame(in, listPosition, variable, afterList);
  }
  const uint8_t* f = m.At(frame);
  if (f[1] != kForFrameMarker || (variable != 0 && FrameWord(f, kForVariable) != variable) ||
      FrameWord(f, kForNextPointer) != listPosition) {
    return StepNextOfFrame(in, listPosition, variable, afterList);
  }
  if (!IsIntegerLoop(f)) return StepNewestSingleLoop(in, afterList);
  // As everywhere, the frame is read before the variable changes.
  uint16_t line = FrameWord(f, kForLineNumber);
  uint16_t body = FrameWord(f, kForBodyPointer);
  return EndOfPass(in, StepIntegerLoop(in, f), line, body, afterList);
}

uint16_t StepNextOfSingle(Interp& in, uint16_t listPosition, uint16_t variable,
                          uint16_t afterList) {
  uint8_t* base = in.mem.base();
  uint16_t frame = in.stackPointer;
  // The pass of the newest frame, when it is this NEXT's single loop below the top of memory
  // and its sum does not overflow, is taken here; anything else takes the general step, from
  // the start (only NextMode, which it sets too, has changed).
  if (frame <= DataArea::kSize - kForFrameSize) [[likely]] {
    const uint8_t* f = base + frame;
    if (f[1] == kForFrameMarker && FrameWord(f, kForVariable) == variable &&
        FrameWord(f, kForNextPointer) == listPosition && !IsIntegerLoop(f)) [[likely]] {
      base[fv::NextMode] = 1;
      SingleBits step, limit, old;
      std::memcpy(&step, f + kForSingleStep, 4);
      std::memcpy(&limit, f + kForSingleLimit, 4);
      std::memcpy(&old, base + variable, 4);
      float_core::SingleResult sum = float_core::SingleSumValue(old, step);
      if (!sum.overflow) [[likely]] {
        // The frame is read before the variable changes.
        uint8_t stepSign = f[kForStepSign];
        uint16_t line = FrameWord(f, kForLineNumber);
        uint16_t body = FrameWord(f, kForBodyPointer);
        std::memcpy(base + variable, &sum.bits, 4);
        // The limit stays in the accumulator, as the comparison with it leaves it.
        SetAccumulatorSingle(in, limit);
        bool over = PassedLimit(float_core::SignOfSingleDifference(sum.bits, limit), stepSign);
        EndOfPass(in, over, line, body, afterList);
        return over ? afterList : body;
      }
    }
  }
  StepNextOfVariable(in, listPosition, variable, afterList);
  return in.textPointer;
}

void StatementNext(Interp& in) {
  in.mem.SetByte(fv::NextMode, 1);
  RunNext(in, 0);
}

void StatementWhile(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t condition = in.textPointer;
  uint16_t whileLine = m.Word(fv::CurrentLineNumber);
  uint16_t scanStart = RawTextPointer(in);
  ScanResult wend;
  if (const LoopScanCache::Entry* walked =
          in.exec.loopScans.Find(m, scanStart, whileLine, kWhileWalk)) {
    wend = {true, walked->closePosition, walked->closeLine};
  } else {
    uint16_t statementEnd = StatementEndFrom(m, scanStart);
    // From the condition: a WEND behind a THEN in the WHILE statement is a statement start to
    // this scan as it is to the scan of an enclosing WHILE.
    wend = ScanForward(m, scanStart, whileLine, LoopKind::kWhileWend);
    if (!wend.found) RaiseError(in, kWhileWithoutWend);
    in.exec.loopScans.Store(m, scanStart, whileLine, kWhileWalk, statementEnd, wend.position,
                            wend.lineNumber);
  }
  m.SetWord(fv::ScanLineNumber, wend.lineNumber);
  uint16_t earlier = FindWhileFrame(in, wend.position);
  if (earlier != 0) in.stackPointer = Offset(earlier, kWhileFrameSize);
  CheckStackRoom(in, 4);
  in.Push(whileLine);
  in.Push(condition);
  in.Push(wend.position);
  if (WhileConditionHolds(in, condition, kWhileFrameSize - 2, wend.lineNumber, wend.position)) {
    in.Push(kWhileMarkerWord);
  }
}

bool DecodeWend(Interp& in, DecodedStatement& entry, DecodedOpList& list) {
  if (!IsEndOfStatement(NextChar(in))) return false;
  entry.end = in.textPointer;
  uint16_t frame = FindWhileFrame(in, entry.end);
  if (frame == 0) return false;
  entry.target = in.mem.Word(Offset(frame, kWhileCondition));
  return DecodeWhileCondition(in, entry.target, list, &entry.resume);
}

bool RunDecodedWend(Interp& in, const DecodedStatement& entry) {
  const DataArea& m = in.mem;
  // Only the newest frame: the token walk of the condition writes into the frames a WEND
  // discards, which an error brings back.
  uint16_t frame = in.stackPointer;
  if (m[Offset(frame, 1)] != kWhileFrameMarker ||
      m.Word(Offset(frame, kWhileAfterWend)) != entry.end ||
      m.Word(Offset(frame, kWhileCondition)) != entry.target) {
    return false;
  }
  // The condition runs below the whole frame, as the token walk's does.
  if (frame < uint32_t{m.Word(fv::StackFloor)} + kStackReserve + 2u + entry.stackBytes) {
    return false;
  }
  uint16_t wendLine = m.Word(fv::CurrentLineNumber);
  m.SetWord(fv::CurrentLineNumber, m.Word(Offset(frame, kWhileLineNumber)));
  RunWhileCondition(in, entry);
  if (AccumulatorSign(in) != 0) {
    in.textPointer = entry.resume;
    return true;
  }
  LeaveWhileLoop(in, kWhileFrameSize, wendLine, entry.end);
  return true;
}

void StatementWend(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t afterWend = in.textPointer;
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  uint16_t frame = FindWhileFrame(in, afterWend);
  if (frame == 0) RaiseError(in, kWendWithoutWhile);
  uint16_t wendLine = m.Word(fv::CurrentLineNumber);
  // The condition runs below the whole frame, its marker kept: an error in it brings back the
  // statement's stack with the frame intact, so RESUME runs the WEND again.
  in.stackPointer = frame;
  m.SetWord(fv::CurrentLineNumber, m.Word(Offset(frame, kWhileLineNumber)));
  WhileConditionHolds(in, m.Word(Offset(frame, kWhileCondition)), kWhileFrameSize, wendLine,
                      afterWend);
}

}  // namespace okb
