// RENUM: new line numbers and every reference to them rewritten.
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "number/number_text.h"
#include "program/char_fetch.h"
#include "program/line_commands.h"
#include "program/line_range.h"
#include "program/line_store.h"
#include "program/line_text.h"
#include "program/program_protection.h"
#include "program/program_variables.h"
#include "program/tokens.h"
#include "screen/console_output.h"

namespace okb {
namespace {

// ON ERROR GOTO 0 switches trapping off and RESUME 0 runs the failing statement again: their
// 0 is not a line.
bool NamesNoLine(const DataArea& m, uint16_t at, PrecedingBytes preceding) {
  if (m.Word(Offset(at, 1)) != 0) return false;
  return preceding.last == token::kResume ||
         (preceding.last == token::kGoto && preceding.beforeLast == token::kError);
}

void WriteNumber(Interp& in, uint16_t number) {
  // UnsignedToText puts a blank first.
  ConsoleWriteText(in, reinterpret_cast<const char*>(in.mem.At(UnsignedToText(in, number))) + 1);
}

void ReportUndefinedLine(Interp& in, uint16_t target, uint16_t line) {
  ConsoleEnsureLineStart(in);
  ConsoleWriteText(in, "Undefined line ");
  WriteNumber(in, target);
  ConsoleWriteText(in, " in ");
  WriteNumber(in, line);
  ConsoleNewLine(in);
}

}  // namespace

// Turns each line-number operand into a pointer to its target's record. Code byte and word keep
// their size, so no text moves. Operands that are already pointers fail the code test and are
// passed over.
void ResolveLineReferences(Interp& in) {
  const DataArea& m = in.mem;
  for (uint16_t record = m.Word(fv::ProgramTextStart); LineLink(in, record) != 0;
       record = LineLink(in, record)) {
    auto text = static_cast<uint16_t>(record + kLineRecordHeaderSize);
    WalkLineReferences(m, text, [&](uint16_t at, PrecedingBytes preceding) {
      if (m[at] != constant::kLineNumber || NamesNoLine(m, at, preceding)) return;
      uint16_t target = m.Word(Offset(at, 1));
      bool found;
      uint16_t targetRecord = FindLine(in, target, &found);
      if (!found) {
        ReportUndefinedLine(in, target, LineNumberOf(in, record));
        // The operand stays a number, and the walk goes on to report further missing targets.
        return;
      }
      m.SetByte(at, constant::kLinePointer);
      // The pointer names the byte just before the record: for a record at 0x1000 it holds 0x0FFF.
      m.SetWord(Offset(at, 1), static_cast<uint16_t>(targetRecord - 1));
    });
  }
  m.SetByte(fv::LinePointersInText, constant::kLinePointer);
}

void RenumberLines(Interp& in, uint16_t newNumber, uint16_t oldNumber, uint16_t increment) {
  if (increment == 0) RaiseError(in, kIllegalFunctionCall);
  bool found;
  uint16_t first = FindLine(in, oldNumber, &found);
  // The lines before the first renumbered one keep their numbers: none may reach `newNumber`.
  if (FindLine(in, newNumber, &found) < first) RaiseError(in, kIllegalFunctionCall);
  // Held in 32 bits so that a sum past 65535 does not wrap to a small number and pass the check.
  uint32_t number = newNumber;
  for (uint16_t record = first; LineLink(in, record) != 0; record = LineLink(in, record)) {
    // Tested before the addition, so only numbers that a line will receive count; the sum left
    // after the last line may be too high.
    if (number > kHighestLineNumber) RaiseError(in, kIllegalFunctionCall);
    number += increment;
  }

  // The references are tied to their records while the numbers change, then read back.
  ResolveLineReferences(in);
  number = newNumber;
  for (uint16_t record = first; LineLink(in, record) != 0; record = LineLink(in, record)) {
    // Only the word after the link changes, so records stay in place and the pointers to them
    // remain valid.
    in.mem.SetWord(Offset(record, 2), static_cast<uint16_t>(number));
    number += increment;
  }
  UnresolveLineReferences(in);
}

// Omitted operands keep their defaults: RENUM 100,,20 starts at 100, takes old number 0 and steps
// by 20.
void StatementRenum(Interp& in) {
  RefuseIfProtected(in);
  uint16_t newNumber = 10;
  uint16_t oldNumber = 0;
  uint16_t increment = 10;
  if (StartsLineNumber(CurrentChar(in))) newNumber = ReadLineNumberOrDot(in);
  if (CurrentChar(in) == ',') {
    if (StartsLineNumber(NextChar(in))) oldNumber = ReadLineNumberOrDot(in);
    if (CurrentChar(in) == ',') {
      uint8_t c = NextChar(in);
      // A second comma demands a number, and "." is not accepted here as it is for the first two
      // operands.
      if (c != constant::kLineNumber && !IsDigitChar(c)) RaiseError(in, kSyntaxError);
      bool tooLarge;
      increment = ReadLineNumber(in, &tooLarge);
      if (tooLarge) RaiseError(in, kSyntaxError);
    }
  }
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  RenumberLines(in, newNumber, oldNumber, increment);
  ReturnToDirectMode(in, true);
}

}  // namespace okb
