// DELETE: removing a range of program lines.
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "program/memory_checks.h"
#include "program/char_fetch.h"
#include "program/program_variables.h"
#include "program/line_commands.h"
#include "program/line_store.h"
#include "program/program_protection.h"
#include "program/program_variables.h"

namespace okb {

void DeleteLines(Interp& in, LineRange range) {
  const DataArea& m = in.mem;
  if (m[fv::LinePointersInText] != 0) UnresolveLineReferences(in);
  bool found;
  uint16_t first = FindLine(in, range.first, &found);
  uint16_t last = FindLine(in, range.last, &found);
  // An end number no line has is accepted only past the last line.
  if (!found && LineLink(in, last) != 0) RaiseError(in, kIllegalFunctionCall);
  uint16_t after = found ? LineLink(in, last) : last;
  if (first >= after) RaiseError(in, kIllegalFunctionCall);

  uint16_t end = m.Word(fv::VariablesStart);
  m.Move(first, after, static_cast<uint16_t>(end - after));
  auto newEnd = static_cast<uint16_t>(end - (after - first));
  m.SetWord(fv::VariablesStart, newEnd);
  m.SetWord(fv::ArraysStart, newEnd);
  m.SetWord(fv::ArraysEnd, newEnd);
  RelinkFrom(in, first);
  in.upward.resetVariables(in, static_cast<uint16_t>(m.Word(fv::ProgramTextStart) - 1));
}

void StatementDelete(Interp& in) {
  RefuseIfProtected(in);
  // At least one line number must be given: neither nothing nor a lone "-" is a range here.
  bool startGiven = StartsLineNumber(CurrentChar(in));
  LineRange range = ParseLineRange(in);
  if (!startGiven && range.last > kHighestLineNumber) RaiseError(in, kSyntaxError);
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  DeleteLines(in, range);
  ReturnToDirectMode(in, true);
}

}  // namespace okb
