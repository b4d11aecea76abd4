// The memory checks and the "Out of memory" report.
#include "program/memory_checks.h"

#include "program/line_store.h"

namespace okb {

void CheckFreeRoom(Interp& in, uint16_t newEnd) {
  const DataArea& m = in.mem;
  if (newEnd < m.Word(fv::StringSpaceBottom)) return;
  // During a chain the error comes at once, with no collection tried.
  if (m.Byte(fv::ChainInProgress) != 0) ReportOutOfMemory(in);
  in.upward.collectGarbage(in);
  // Read afresh, because the collection may have moved the bottom of string space.
  if (newEnd < m.Word(fv::StringSpaceBottom)) return;
  ReportOutOfMemory(in);
}

void ReportOutOfMemory(Interp& in) {
  const DataArea& m = in.mem;
  RelinkFrom(in, m.Word(fv::ProgramTextStart));
  // This must precede RaiseError, which does not come back here.
  m.SetWord(fv::StatementStackPointer, Offset(m.Word(fv::StackTop), -2));
  RaiseError(in, kOutOfMemory);
}

}  // namespace okb
