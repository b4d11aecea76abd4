// The statements that move the text pointer: GOTO, GOSUB, RETURN, RUN, IF, ELSE, ON, and the
// skipped ones REM and DATA with RESTORE.
#include <cstring>

#include "base/control_variables.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/control_flow.h"
#include "core/error_trap.h"
#include "core/memory_layout.h"
#include "core/statement_loop.h"
#include "expr/evaluator.h"
#include "files/program_files.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/line_store.h"
#include "program/text_scan.h"
#include "program/tokens.h"
#include "sound_events/event_statements.h"
#include "sound_events/event_trap_table.h"
#include "sound_events/event_trap_variables.h"

namespace okb {
namespace {

constexpr int kPenEntry = 0;
constexpr int kComEntryBase = 42;

bool IsLineReference(uint8_t c) {
  return c == constant::kLineNumber || c == constant::kLinePointer;
}

// GOSUB with the text pointer on the line-number constant.
void GosubToLine(Interp& in) {
  CheckStackRoom(in, 3);
  if (!IsLineReference(CurrentChar(in))) RaiseError(in, kSyntaxError);
  PushGosubFrame(in, 0, in.mem.Word(fv::ConstantResumePointer));
  JumpToLine(in);
}

// The parenthesised number after KEY or COM, which must lie in 1..`highest`.
uint16_t EventSourceNumber(Interp& in, int highest) {
  NextChar(in);
  EvaluateParenthesized(in);
  ConvertAccumulator(in, kIntegerType);
  int number = AccumulatorInteger(in);
  if (number < 1 || number > highest) RaiseError(in, kIllegalFunctionCall);
  return static_cast<uint16_t>(number);
}

// The event-table entry an ON statement names, or -1 when the word after ON is no event
// source.
int EventEntryAfterOn(Interp& in) {
  const DataArea& m = in.mem;
  uint8_t c = CurrentChar(in);
  if (c == token::kKey) return EventSourceNumber(in, 20);
  if (c == token::kPrefixFE) {
    uint8_t statement = m[Offset(in.textPointer, 1)];
    if (statement == token::fe::kCom) {
      ++in.textPointer;
      return kComEntryBase + EventSourceNumber(in, 4);
    }
    if (statement == token::fe::kTimer || statement == token::fe::kPlay) {
      ++in.textPointer;
      NextChar(in);
      return statement == token::fe::kTimer ? TimerEntryAfterOn(in) : PlayEntryAfterOn(in);
    }
  }
  if (c == token::kPrefixFF) {
    uint8_t function = m[Offset(in.textPointer, 1)];
    if (function == token::ff::kStrig) RaiseError(in, kDeviceUnavailable);
    if (function == token::ff::kPen) {
      ++in.textPointer;
      NextChar(in);
      return kPenEntry;
    }
  }
  return -1;
}

// ON source GOSUB line: sets the handler of the event-table entry; line 0 clears it.
void SetEventHandler(Interp& in, int entry) {
  if (CurrentChar(in) != token::kGosub) RaiseError(in, kSyntaxError);
  if (!IsLineReference(NextChar(in))) RaiseError(in, kSyntaxError);
  uint16_t number = ConstantLineNumber(in);
  NextChar(in);
  uint16_t record = 0;
  if (number != 0) {
    bool found;
    record = FindLine(in, number, &found);
    if (!found) RaiseError(in, kUndefinedLineNumber);
  }
  uint16_t slot = static_cast<uint16_t>(fv::EventTrapTable + entry * fv::kEventTrapEntrySize);
  in.mem.SetWord(Offset(slot, 1), record);
}

}  // namespace

void TakeBranch(Interp& in) {
  uint8_t c = NextChar(in);
  if (IsEndOfStatement(c)) return;
  if (IsLineReference(c)) {
    JumpToLine(in);
    return;
  }
  DispatchStatement(in, c);
}

void StatementGoto(Interp& in) {
  JumpToLine(in);
}

void StatementGosub(Interp& in) {
  GosubToLine(in);
}

namespace {

// The newest GOSUB frame, with the FOR and WHILE frames above it, leaves the stack; the event
// it records is handled. Returns the frame's line number and return pointer.
void PopGosubFrame(Interp& in, uint16_t* line, uint16_t* returnPointer) {
  const DataArea& m = in.mem;
  uint16_t frame = FindReturnFrame(in);
  in.stackPointer = frame;
  if (m[Offset(frame, 1)] != kGosubFrameMarker) {
    RaiseError(in, kReturnWithoutGosub);
  }
  in.Pop();
  uint16_t eventEntry = in.Pop();
  *line = in.Pop();
  *returnPointer = in.Pop();
  if (eventEntry != 0) TrapReturn(in, eventEntry);
}

void ContinueAfterGosub(Interp& in, uint16_t line, uint16_t returnPointer) {
  const DataArea& m = in.mem;
  m.SetWord(fv::CurrentLineNumber, line);
  // A GOSUB's return pointer is mostly right on the end of its statement.
  uint8_t c = m[returnPointer];
  in.textPointer = c == ':' || c == 0 ? returnPointer : StatementEndFrom(m, returnPointer);
}

}  // namespace

void StatementReturn(Interp& in) {
  uint16_t line, returnPointer;
  PopGosubFrame(in, &line, &returnPointer);
  if (!IsEndOfStatement(CurrentChar(in))) {
    JumpToLine(in);
    return;
  }
  ContinueAfterGosub(in, line, returnPointer);
}

void ReturnFromGosub(Interp& in) {
  const DataArea m = in.mem;  // a copy: stores cannot change it
  uint16_t frame = in.stackPointer;
  // Mostly the newest frame is a GOSUB statement's, below the top of memory: it is read where
  // it lies.
  if (frame <= DataArea::kSize - kGosubFrameSize && m[Offset(frame, 1)] == kGosubFrameMarker) {
    uint16_t words[kGosubFrameSize / 2];
    std::memcpy(words, m.At(frame), kGosubFrameSize);
    if (words[1] == 0) {
      in.stackPointer = static_cast<uint16_t>(frame + kGosubFrameSize);
      ContinueAfterGosub(in, words[2], words[3]);
      return;
    }
  }
  uint16_t line, returnPointer;
  PopGosubFrame(in, &line, &returnPointer);
  ContinueAfterGosub(in, line, returnPointer);
}

void StatementRun(Interp& in) {
  const DataArea& m = in.mem;
  uint8_t c = CurrentChar(in);
  if (IsEndOfStatement(c)) {
    NotifyProgramRunning(in);
    uint16_t start = static_cast<uint16_t>(m.Word(fv::ProgramTextStart) - 1);
    ResetVariables(in, start);
    in.textPointer = start;
    return;
  }
  if (IsLineReference(c)) {
    NotifyProgramRunning(in);
    ResetVariables(in, in.textPointer);
    JumpToLine(in);
    return;
  }
  RunProgramFile(in);
}

void StatementIf(Interp& in) {
  EvaluateExpression(in);
  bool condition = AccumulatorSign(in) != 0;
  uint8_t c = CurrentChar(in);
  if (c == ',') c = NextChar(in);
  if (c != token::kThen && c != token::kGoto) RaiseError(in, kSyntaxError);
  if (!condition) {
    in.textPointer = FindMatchingElse(in.mem, in.textPointer);
    // Without an ELSE the loop goes on with the next line.
    if (in.mem[in.textPointer] == 0) return;
  }
  TakeBranch(in);
}

void StatementElse(Interp& in) {
  in.textPointer = LineEndFrom(in.mem, static_cast<uint16_t>(in.exec.keywordAddress + 1));
}

void StatementRem(Interp& in) {
  in.textPointer = RemarkEnd(in.mem, static_cast<uint16_t>(in.exec.keywordAddress + 1));
}

void StatementData(Interp& in) {
  in.textPointer = DataEnd(in.mem, static_cast<uint16_t>(in.exec.keywordAddress + 1));
}

void StatementOn(Interp& in) {
  if (CurrentChar(in) == token::kError) {
    OnErrorGoto(in);
    return;
  }
  int entry = EventEntryAfterOn(in);
  if (entry >= 0) {
    SetEventHandler(in, entry);
    return;
  }
  uint8_t index = EvaluateByte(in);
  uint8_t c = CurrentChar(in);
  bool gosub = c == token::kGosub;
  if (!gosub && c != token::kGoto) RaiseError(in, kSyntaxError);
  if (index == 0) {
    in.textPointer = StatementEndFrom(in.mem, RawTextPointer(in));
    return;
  }
  for (uint8_t entry = 1;; ++entry) {
    c = NextChar(in);
    if (entry == index) {
      if (gosub) {
        GosubToLine(in);
      } else {
        JumpToLine(in);
      }
      return;
    }
    if (!IsLineReference(c)) RaiseError(in, kSyntaxError);
    if (NextChar(in) != ',') return;
  }
}

void StatementRestore(Interp& in) {
  const DataArea& m = in.mem;
  uint8_t c = CurrentChar(in);
  if (IsEndOfStatement(c)) {
    RestoreDataPointer(in, static_cast<uint16_t>(m.Word(fv::ProgramTextStart) - 1));
    return;
  }
  if (!IsLineReference(c)) RaiseError(in, kSyntaxError);
  bool found;
  uint16_t record = FindLine(in, ConstantLineNumber(in), &found);
  if (!found) RaiseError(in, kUndefinedLineNumber);
  RestoreDataPointer(in, static_cast<uint16_t>(record - 1));
  NextChar(in);
}

}  // namespace okb
