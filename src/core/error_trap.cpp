// The error algorithm: recording an error, entering the program's handler or reporting it; ON
// ERROR, RESUME, ERROR, ERL, ERR.
#include "core/error_trap.h"

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/control_flow.h"
#include "core/statement_loop.h"
#include "expr/evaluator.h"
#include "expr/string_space.h"
#include "files/file_io.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/line_store.h"
#include "program/program_variables.h"
#include "program/text_scan.h"
#include "program/tokens.h"
#include "screen/console_output.h"

namespace okb {
namespace {

constexpr uint16_t kDirectMode = 0xFFFF;
constexpr uint16_t kStartingUp = 0xFFFE;

// Steps 1-3 of the error algorithm: the failing statement is abandoned and recorded. When the
// error being handled is raised again, the recorded line stays.
void RecordError(Interp& in, uint8_t number) {
  const DataArea& m = in.mem;
  if (in.exec.reraiseHandledError) {
    in.exec.reraiseHandledError = false;
  } else {
    m.SetByte(fv::FileKeepFlags, 0);
    m.SetByte(fv::FileKeepFlagsNext, 0);
    m.SetByte(fv::ChainInProgress, 0);
    m.SetByte(fv::ChainMergeFlag, 0);
    uint16_t line = m.Word(fv::CurrentLineNumber);
    m.SetWord(fv::ErrorLineNumber, line);
    if (line != kDirectMode) m.SetWord(fv::CurrentEditLine, line);
  }
  in.stackPointer = m.Word(fv::StatementStackPointer);
  ResetTemporaries(in);
  EndAbandonedIoStatement(in);
  m.SetByte(fv::ErrorCode, number);
  NotifyProgramStopped(in);
  uint16_t errorText = m.Word(fv::StatementTextPointer);
  m.SetWord(fv::ErrorTextPointer, errorText);
  uint16_t errorLine = m.Word(fv::ErrorLineNumber);
  if (errorLine != kDirectMode) {
    m.SetWord(fv::ContinueLineNumber, errorLine);
    m.SetWord(fv::ContinueTextPointer, errorText);
  }
}

// A line number as the accumulator's value: an integer up to 32767, above as a single.
void SetAccumulatorLineNumber(Interp& in, uint16_t value) {
  if (value <= 0x7FFF) {
    SetAccumulatorInteger(in, static_cast<int16_t>(value));
    return;
  }
  // 0x8000-0xFFFF have 16 significant bits: exponent 0x80 + 16, the top bit is implied.
  SingleBits mantissa = (SingleBits{value} << 8) & 0x7FFFFF;
  SetAccumulatorSingle(in, (SingleBits{0x80 + 16} << 24) | mantissa);
}

}  // namespace

bool HandleError(Interp& in, uint8_t number) {
  const DataArea& m = in.mem;
  RecordError(in, number);
  uint16_t errorLine = m.Word(fv::ErrorLineNumber);
  uint16_t trapLine = m.Word(fv::ErrorTrapLine);
  if (trapLine != 0 && (m[fv::InErrorHandler] == 0 || errorLine == kDirectMode)) {
    m.SetByte(fv::InErrorHandler, 0xFF);
    NotifyProgramRunning(in);
    EnterLineRecord(in, trapLine);
    return true;
  }
  m.SetByte(fv::InErrorHandler, 0);
  ReportStop(in, ErrorMessage(number), errorLine, kUntrappedErrorExitCode);
  return false;
}

void ReportStop(Interp& in, const char* message, uint16_t lineNumber, int redirectedExitCode) {
  ConsoleEnsureLineStart(in);
  ConsoleWriteText(in, message);
  if (in.mem[fv::StdinRedirected] != 0) {
    // This runs while an error is being handled, so a file that fails on its last write cannot
    // raise its error any more: it is closed all the same, and the failure is told with the
    // stop (a run that lost data never ends as a success).
    uint8_t closeError = CloseAllFilesAtExit(in);
    // Standard output keeps what the machine wrote; a failed run also says so on standard error.
    std::string report;
    if (redirectedExitCode != 0) {
      report = message;
      if (lineNumber != kDirectMode && lineNumber != kStartingUp) {
        report += " in " + std::to_string(lineNumber);
      }
    }
    if (closeError != 0) {
      if (!report.empty()) report += "; ";
      report += std::string(ErrorMessage(closeError)) + " while closing files";
      if (redirectedExitCode == 0) redirectedExitCode = kUntrappedErrorExitCode;
    }
    throw InterpreterExit{redirectedExitCode, report};
  }
  if (lineNumber == kStartingUp) {
    ConsoleNewLine(in);
    throw InterpreterExit{0};
  }
  if (lineNumber != kDirectMode) {
    ConsoleWriteText(in, " in ");
    ConsoleWriteLineNumber(in, lineNumber);
  }
  ConsoleWriteChar(in, 0xFF);
}

void ConsoleWriteLineNumber(Interp& in, uint16_t number) {
  char digits[6];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number = static_cast<uint16_t>(number / 10);
  } while (number != 0);
  while (count > 0) ConsoleWriteChar(in, static_cast<uint8_t>(digits[--count]));
}

void OnErrorGoto(Interp& in) {
  const DataArea& m = in.mem;
  if (NextChar(in) != token::kGoto) RaiseError(in, kSyntaxError);
  uint8_t c = NextChar(in);
  if (c != constant::kLineNumber && c != constant::kLinePointer) RaiseError(in, kSyntaxError);
  uint16_t number = ConstantLineNumber(in);
  NextChar(in);
  if (number != 0) {
    bool found;
    uint16_t record = FindLine(in, number, &found);
    if (!found) RaiseError(in, kUndefinedLineNumber);
    m.SetWord(fv::ErrorTrapLine, record);
    return;
  }
  m.SetWord(fv::ErrorTrapLine, 0);
  if (m[fv::InErrorHandler] != 0) {
    in.exec.reraiseHandledError = true;
    RaiseError(in, m[fv::ErrorCode]);
  }
}

void StatementResume(Interp& in) {
  const DataArea& m = in.mem;
  if (m[fv::InErrorHandler] == 0) {
    m.SetWord(fv::ErrorTrapLine, 0);
    RaiseError(in, kResumeWithoutError);
  }
  m.SetByte(fv::ErrorCode, 0);
  uint8_t c = CurrentChar(in);
  if (c == token::kNext) {
    if (!IsEndOfStatement(NextChar(in))) RaiseError(in, kSyntaxError);
    m.SetWord(fv::CurrentLineNumber, m.Word(fv::ErrorLineNumber));
    // The failing statement begins after its ":" or after the header of its line.
    uint16_t at = m.Word(fv::ErrorTextPointer);
    if (m[at] == ':') {
      ++at;
    } else if (m[at] == 0 && m.Word(Offset(at, 1)) != 0) {
      at = static_cast<uint16_t>(at + 1 + kLineRecordHeaderSize);
    }
    in.textPointer = StatementEndFrom(m, at);
    m.SetByte(fv::InErrorHandler, 0);
    return;
  }
  bool retry = IsEndOfStatement(c);
  if (!retry && (c == constant::kLineNumber || c == constant::kDigitZero) &&
      m.Word(fv::ConstantValue) == 0) {
    if (!IsEndOfStatement(NextChar(in))) RaiseError(in, kSyntaxError);
    retry = true;
  }
  if (retry) {
    m.SetByte(fv::InErrorHandler, 0);
    m.SetWord(fv::CurrentLineNumber, m.Word(fv::ErrorLineNumber));
    in.textPointer = m.Word(fv::ErrorTextPointer);
    return;
  }
  JumpToLine(in);
  m.SetByte(fv::InErrorHandler, 0);
}

void StatementError(Interp& in) {
  uint8_t number = EvaluateByte(in);
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  if (number == 0) RaiseError(in, kIllegalFunctionCall);
  RaiseError(in, number);
}

void FunctionErr(Interp& in) {
  SetAccumulatorInteger(in, in.mem[fv::ErrorCode]);
}

void FunctionErl(Interp& in) {
  SetAccumulatorLineNumber(in, in.mem.Word(fv::ErrorLineNumber));
}

}  // namespace okb
