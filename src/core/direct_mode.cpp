// Direct mode: the "Ok" prompt, reading lines, storing numbered lines or running the line; EDIT.
#include "core/direct_mode.h"

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "console/line_editor.h"
#include "core/error_trap.h"
#include "core/statement_loop.h"
#include "files/file_io.h"
#include "program/char_fetch.h"
#include "program/line_store.h"
#include "program/lister.h"
#include "program/program_protection.h"
#include "program/program_variables.h"
#include "program/tokenizer.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"
#include "screen/screen_model.h"

namespace okb {
namespace {

constexpr uint16_t kDirectModeLine = 0xFFFF;

bool IsBlankLike(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

// Shows line `number` ready for editing: the line editor then reads the edited screen line.
void OfferLineForEdit(Interp& in, uint16_t number) {
  in.mem.SetWord(fv::CurrentEditLine, number);
  bool found;
  uint16_t record = FindLine(in, number, &found);
  if (!found) RaiseError(in, kUndefinedLineNumber);
  WriteListedText(in, record, true);
  SetScreenCursor(in, LogicalLineFirstRow(in, in.mem[fv::CursorRow]), 1);
}

void ShowOk(Interp& in) {
  ConsoleEnsureLineStart(in);
  EndIoStatement(in);
  CloseFile(in, 0);
  EndPrinterLine(in);
  ConsoleWriteText(in, "Ok");
  ConsoleWriteChar(in, 0xFF);
  ConsoleNewLine(in);
  if (in.mem[fv::ErrorCode] == kSyntaxError) {
    in.mem.SetByte(fv::ErrorCode, 0);
    uint16_t line = in.mem.Word(fv::ErrorLineNumber);
    if (line != kDirectModeLine && line != 0 && !IsProgramProtected(in)) {
      OfferLineForEdit(in, line);
    }
  }
}

// Writes the AUTO prompt: the next number and "*" when that line exists.
void ShowAutoPrompt(Interp& in) {
  uint16_t number = in.mem.Word(fv::AutoNextLine);
  ConsoleWriteLineNumber(in, number);
  bool found;
  FindLine(in, number, &found);
  uint8_t mark = found ? '*' : ' ';
  ConsoleWriteChar(in, mark);
  in.mem.SetByte(fv::AutoModeActive, mark);
}

// Reads the next line into LineInputBuffer; false when the break key cancelled it, which
// also ends AUTO.
bool ReadLine(Interp& in) {
  if (in.mem[fv::AutoModeActive] != 0) ShowAutoPrompt(in);
  if (ReadConsoleLine(in)) return true;
  in.mem.SetByte(fv::AutoModeActive, 0);
  return false;
}

// Reads the digits of a typed line number from `*at` on (blanks between them are skipped)
// and leaves `*at` just after the last digit. "Syntax error" past 65529.
uint16_t TakeLineNumber(Interp& in, uint16_t* at) {
  const DataArea& m = in.mem;
  uint16_t number = 0;
  for (;;) {
    uint16_t digit = *at;
    while (IsBlankLike(m[digit])) ++digit;
    if (!IsDigit(m[digit])) return number;
    if (number > kHighestLineNumber / 10) RaiseError(in, kSyntaxError);
    number = static_cast<uint16_t>(number * 10 + (m[digit] - '0'));
    *at = static_cast<uint16_t>(digit + 1);
  }
}

// Reads and enters lines until one is a direct statement; runs it and returns, unless the
// statement asked to go on without "Ok".
void ReadAndEnterLines(Interp& in) {
  const DataArea& m = in.mem;
  for (;;) {
    m.SetWord(fv::CurrentLineNumber, kDirectModeLine);
    m.SetWord(fv::StatementTextPointer, fv::DummyStatement);
    if (!ReadLine(in)) continue;
    uint16_t at = fv::LineInputBuffer;
    while (IsBlankLike(m[at])) ++at;
    if (m[at] == 0) continue;

    bool numbered = IsDigit(m[at]);
    uint16_t number = TakeLineNumber(in, &at);
    // The AUTO prompt's "*" and the one blank after a line number are not part of the line;
    // line 0 keeps its blank.
    if (numbered && m[fv::AutoModeActive] == '*' && m[at] == '*') ++at;
    if (number != 0 && m[at] == ' ') ++at;

    uint16_t recordLength = CrunchLine(in, at);
    if (numbered) {
      StoreProgramLine(in, number, recordLength);
      continue;
    }
    in.program.skipOk = false;
    RunStatements(in);
    if (!in.program.skipOk) return;
  }
}

}  // namespace

// Errors raised while a line is entered take the same path as errors of statements: the
// message, or the program's error handler when trapping is on.
void DirectModeLoop(Interp& in) {
  for (;;) {
    try {
      ShowOk(in);
      ReadAndEnterLines(in);
    } catch (const BasicError& error) {
      if (HandleError(in, error.number)) RunStatements(in);
    }
  }
}

void StatementEdit(Interp& in) {
  RefuseIfProtected(in);
  uint16_t number;
  if (CurrentChar(in) == '.') {
    number = in.mem.Word(fv::CurrentEditLine);
    NextChar(in);
  } else {
    bool tooLarge;
    number = ReadLineNumber(in, &tooLarge);
    if (tooLarge) RaiseError(in, kIllegalFunctionCall);
  }
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kIllegalFunctionCall);
  OfferLineForEdit(in, number);
  ReturnToDirectMode(in, false);
}

}  // namespace okb
