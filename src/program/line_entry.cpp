// Storing, replacing and deleting a typed program line.
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "program/line_store.h"
#include "program/memory_checks.h"
#include "program/program_protection.h"
#include "program/program_variables.h"

namespace okb {

void StoreProgramLine(Interp& in, uint16_t number, uint16_t recordLength) {
  RefuseIfProtected(in);
  ForgetDecodedStatements(in.exec);
  const DataArea& m = in.mem;
  bool empty = m[fv::DirectModeBuffer] == 0;
  m.SetWord(fv::CurrentEditLine, number);
  // The AUTO state the line was typed in: the last line AUTO offers ends it below, yet an
  // Enter on that line must keep it as on any other offered line.
  bool autoMode = m[fv::AutoModeActive] != 0;
  uint32_t nextAuto = uint32_t{number} + m.Word(fv::AutoIncrement);
  if (nextAuto > kHighestLineNumber) {
    m.SetByte(fv::AutoModeActive, 0);
  } else {
    m.SetWord(fv::AutoNextLine, static_cast<uint16_t>(nextAuto));
  }

  bool found;
  uint16_t at = FindLine(in, number, &found);
  if (empty && (autoMode || !found)) {
    if (!autoMode) RaiseError(in, kUndefinedLineNumber);
    return;
  }
  if (m[fv::LinePointersInText] != 0) UnresolveLineReferences(in);

  if (found) {
    uint16_t next = LineLink(in, at);
    uint16_t end = m.Word(fv::VariablesStart);
    m.Move(at, next, static_cast<uint16_t>(end - next));
    auto newEnd = static_cast<uint16_t>(end - (next - at));
    m.SetWord(fv::VariablesStart, newEnd);
    m.SetWord(fv::ArraysStart, newEnd);
    m.SetWord(fv::ArraysEnd, newEnd);
  }

  if (!empty) {
    if (m[fv::ChainInProgress] == 0) {
      m.SetWord(fv::StringSpaceBottom, static_cast<uint16_t>(m.Word(fv::StringSpaceTop) + 1));
    }
    m.SetWord(fv::ErrorTrapLine, 0);
    uint16_t end = m.Word(fv::VariablesStart);
    uint32_t newEnd = uint32_t{end} + recordLength;
    if (newEnd > 0xFFFF) ReportOutOfMemory(in);
    CheckFreeRoom(in, static_cast<uint16_t>(newEnd));
    m.Move(static_cast<uint16_t>(at + recordLength), at, static_cast<uint16_t>(end - at));
    m.SetWord(fv::VariablesStart, static_cast<uint16_t>(newEnd));
    m.SetWord(at, 1);  // any nonzero link: the relink below sets the real one
    m.SetWord(Offset(at, 2), number);
    m.Move(static_cast<uint16_t>(at + kLineRecordHeaderSize), fv::DirectModeBuffer,
           static_cast<uint16_t>(recordLength - kLineRecordHeaderSize));
  }

  RelinkFrom(in, at);
  in.upward.resetVariables(in, static_cast<uint16_t>(m.Word(fv::ProgramTextStart) - 1));
}

}  // namespace okb
