// The statement loop: fetching and dispatching statements, the keyboard poll, END, STOP, CONT.
#include "core/statement_loop.h"

#include <cassert>
#include <cstring>
#include <string>

#include "base/control_variables.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/control_flow.h"
#include "core/data_area_check.h"
#include "core/decoded_statements.h"
#include "core/error_trap.h"
#include "core/statement_table.h"
#include "expr/string_functions.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "files/file_io.h"
#include "program/char_fetch.h"
#include "program/tokens.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"
#include "sound_events/event_statements.h"
#include "sound_events/event_trap_table.h"
#include "sound_events/event_trap_variables.h"

namespace okb {
namespace {

constexpr uint16_t kDirectMode = 0xFFFF;
// While paused the poll sleeps between its questions to the machine layer.
constexpr int kPauseWaitMs = 20;

// Thrown by END, STOP and the break key once the stop is recorded; RunStatements returns.
struct ProgramStopped {};

uint16_t CurrentLine(Interp& in) {
  return in.mem.Word(fv::CurrentLineNumber);
}

// The parts of Stop shared by every way a run ends: the stop position is recorded for CONT
// and the console is left at a line start.
void RecordStop(Interp& in, uint16_t stopPosition) {
  const DataArea& m = in.mem;
  m.SetWord(fv::StatementTextPointer, stopPosition);
  ResetTemporaries(in);
  uint16_t line = CurrentLine(in);
  if (line != kDirectMode) {
    NotifyProgramStopped(in);
    m.SetWord(fv::ContinueLineNumber, line);
    m.SetWord(fv::ContinueTextPointer, stopPosition);
  }
  EndAbandonedIoStatement(in);
  ConsoleEnsureLineStart(in);
}

// Enters the line whose record follows the end byte at `at`, the text pointer; returns the
// text pointer it leaves, or -1 at the end link (the program has ended).
int EnterNextLine(Interp& in, uint16_t at) {
  const DataArea m = in.mem;
  uint16_t link, line;
  if (at < 0xFFFB) [[likely]] {
    // The link and the line number in one read where the header does not wrap round.
    uint16_t header[2];
    std::memcpy(header, m.At(at + 1), 4);
    link = header[0];
    line = header[1];
  } else {
    link = m.Word(Offset(at, 1));
    line = m.Word(Offset(at, 3));
  }
  if (link == 0) return -1;
  m.SetWord(fv::CurrentLineNumber, line);
  if (m[fv::TraceOn] != 0) {
    ConsoleWriteChar(in, '[');
    ConsoleWriteLineNumber(in, line);
    ConsoleWriteChar(in, ']');
  }
  in.textPointer = static_cast<uint16_t>(at + 4);
  return in.textPointer;
}

// The end link was reached. Returns normally when the run ends quietly.
void EndOfProgram(Interp& in) {
  if (CurrentLine(in) != kDirectMode && in.mem[fv::InErrorHandler] != 0) {
    RaiseError(in, kNoResume);
  }
  RecordStop(in, in.textPointer);
}

// The joystick buttons are not available: STRIG as a statement.
void StatementStrig(Interp& in) {
  RaiseError(in, kDeviceUnavailable);
}

// The FF-prefixed tokens that can start a statement.
StatementHandler FunctionTokenStatement(uint8_t function) {
  switch (function) {
    case token::ff::kMid:
      return StatementMid;
    case token::ff::kStrig:
      return StatementStrig;
    case token::ff::kPen:
      return StatementPen;
    default:
      return nullptr;
  }
}

// Runs the statement whose first character `c` was just fetched. The loop and IF both come
// here; keeping it inline puts the table jump straight into the loop.
inline void Dispatch(Interp& in, uint8_t c) {
  if (c < kFirstStatementToken) {
    StatementLet(in);
    return;
  }
  StatementHandler handler = nullptr;
  if (c <= kLastStatementToken) {
    handler = kStatementTable[c];
  } else if (c == token::kPrefixFE) {
    uint8_t extended = in.mem[Offset(in.textPointer, 1)];
    if (ExtendedStatementTable::Contains(extended)) {
      handler = kExtendedStatementTable[extended];
      ++in.textPointer;
    }
  } else if (c == token::kPrefixFF) {
    handler = FunctionTokenStatement(in.mem[Offset(in.textPointer, 1)]);
    if (handler != nullptr) ++in.textPointer;
  }
  if (handler == nullptr) RaiseError(in, kSyntaxError);
  in.exec.keywordAddress = in.textPointer;
  NextChar(in);
  handler(in);
}

// Where text left over after a statement starts in its line. While the pointer rests on a
// decoded constant it points into the fixed variables; the error, CONT and RESUME NEXT need the
// constant's own first byte instead.
uint16_t LeftoverTextAddress(Interp& in) {
  uint16_t raw = RawTextPointer(in);
  if (raw == in.textPointer) return raw;
  return static_cast<uint16_t>(raw - 1 - ConstantValueLength(in.mem[fv::ConstantCode]));
}

#ifndef NDEBUG
void VerifyDataArea(Interp& in) {
  std::string fault = CheckDataArea(in);
  if (fault.empty()) return;
  throw DataAreaBroken{"line " + std::to_string(CurrentLine(in)) + ": " + fault};
}
#endif

// Statements until the program or direct line ends; errors and stops leave by exceptions.
void RunUntilEnd(Interp& in) {
  // A copy of the data area's handle: the byte stores below cannot change it, so its base
  // stays in a register instead of being reloaded after each store.
  const DataArea m = in.mem;
  // The machine layer is the interpreter's for its whole life: kept at hand for the polls.
  MachineLayer& machine = in.machine;
  // Interp::textPointer, carried from statement to statement in a register: a decoded run
  // hands on the pointer it stored, so the next look-up need not wait for the store. Every
  // other way on reads it again.
  uint16_t textPointer = in.textPointer;
  for (;;) {
#ifndef NDEBUG
    if (in.exec.checkDataArea) VerifyDataArea(in);
    assert(textPointer == in.textPointer);
#endif
    if (m[fv::PendingEventCount] != 0) {
      FireReadyTrap(in);
      textPointer = in.textPointer;
    }
    m.SetWord(fv::StatementStackPointer, in.stackPointer);
    m.SetWord(fv::StatementTextPointer, textPointer);
    machine.CountStatement();
    if (m[fv::BreakCheckState] != 0 || machine.MachTakeEventFlag()) {
      PollKeyboardEvents(in);
      textPointer = in.textPointer;
    }
    // Statements mostly stop right on the ":" or end byte; anything else takes the full fetch.
    uint8_t c = m[textPointer];
    if (c != ':' && c != 0) c = CurrentChar(in);
    if (c != ':') {
      if (c != 0) {
        m.SetWord(fv::StatementTextPointer, LeftoverTextAddress(in));
        RaiseError(in, kSyntaxError);
      }
      int entered = EnterNextLine(in, textPointer);
      if (entered < 0) {
        EndOfProgram(in);
        return;
      }
      textPointer = static_cast<uint16_t>(entered);
    }
    // A statement decoded before runs without its first character being fetched.
    DecodedRun run = RunDecodedStatement(in, DecodedSite::kSeparator, textPointer);
    if (run.ran()) {
      textPointer = run.textPointer();
      continue;
    }
    c = NextChar(in);
    if (!IsEndOfStatement(c)) Dispatch(in, c);
    textPointer = in.textPointer;
  }
}

}  // namespace

void PollKeyboardEvents(Interp& in) {
  const DataArea& m = in.mem;
  for (;;) {
    int event = in.machine.MachKeyTrapControl(key_trap::kPoll, 0);
    if (event == key_trap::kNoEvent) {
      if (m[fv::PauseFlag] == 0) {
        PollCommTraps(in);
        PollTimerTrap(in);
        PollPlayTrap(in);
        return;
      }
      in.machine.MachWait(kPauseWaitMs);
    } else if (event > 0) {
      TrapEventOccurred(in, event);
    } else if (event == key_trap::kBreakEvent) {
      BreakProgram(in);
    } else if (event == key_trap::kPauseEvent) {
      m.SetByte(fv::PauseFlag, m[fv::PauseFlag] == 0 ? 0xFF : 0);
    } else if (event == key_trap::kPrinterEchoEvent) {
      m.SetByte(fv::PrinterEcho, m[fv::PrinterEcho] == 0 ? 0xFF : 0);
    }
  }
}

void RunStatements(Interp& in) {
  for (;;) {
    try {
      RunUntilEnd(in);
      return;
    } catch (const ProgramStopped&) {
      return;
    } catch (const BasicError& error) {
      if (!HandleError(in, error.number)) return;
    }
  }
}

void DispatchStatement(Interp& in, uint8_t c) {
  if (RunDecodedStatement(in, DecodedSite::kFirstCharacter, in.textPointer).ran()) return;
  Dispatch(in, c);
}

void StopProgram(Interp& in, uint16_t stopPosition, bool breakMessage) {
  RecordStop(in, stopPosition);
  if (breakMessage) ReportStop(in, "Break", CurrentLine(in), 0);
  throw ProgramStopped{};
}

void BreakProgram(Interp& in) {
  const DataArea& m = in.mem;
  NotifyProgramStopped(in);
  in.machine.DiscardPendingKeys();
  in.machine.MachSoundOff();
  in.stackPointer = m.Word(fv::StatementStackPointer);
  in.textPointer = m.Word(fv::StatementTextPointer);
  m.SetByte(fv::PauseFlag, 0);
  StopProgram(in, in.textPointer, CurrentLine(in) != kDirectMode);
}

void TellMachineProgramRuns(Interp& in) {
  in.exec.machineKnowsProgramRuns = true;
  in.machine.MachKeyTrapControl(key_trap::kProgramRunning, 0);
}

void NotifyProgramStopped(Interp& in) {
  in.exec.machineKnowsProgramRuns = false;
  in.machine.MachKeyTrapControl(key_trap::kProgramStopped, 0);
}

void StatementEnd(Interp& in) {
  if (!IsEndOfStatement(CurrentChar(in))) return;
  in.mem.SetByte(fv::InErrorHandler, 0);
  CloseAllFiles(in);
  StopProgram(in, in.textPointer, false);
}

void StatementStop(Interp& in) {
  if (!IsEndOfStatement(CurrentChar(in))) return;
  StopProgram(in, in.textPointer, true);
}

void StatementCont(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t resumeAt = m.Word(fv::ContinueTextPointer);
  if (resumeAt == 0) RaiseError(in, kCantContinue);
  m.SetWord(fv::CurrentLineNumber, m.Word(fv::ContinueLineNumber));
  NotifyProgramRunning(in);
  in.textPointer = resumeAt;
}

void StatementTron(Interp& in) {
  in.mem.SetByte(fv::TraceOn, 0xFF);
}
void StatementTroff(Interp& in) {
  in.mem.SetByte(fv::TraceOn, 0);
}
void StatementMotor(Interp& in) {
  RaiseError(in, kDeviceUnavailable);
}

}  // namespace okb
