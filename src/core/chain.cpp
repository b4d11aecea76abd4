// CHAIN and COMMON: loading the next program while keeping the common variables and open files.
#include "core/chain.h"

#include <cstring>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/control_flow.h"
#include "core/memory_layout.h"
#include "core/statement_loop.h"
#include "expr/evaluator.h"
#include "expr/expr_variables.h"
#include "expr/string_space.h"
#include "expr/variable_name.h"
#include "expr/variable_records.h"
#include "expr/variables.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/program_files.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/line_commands.h"
#include "program/line_range.h"
#include "program/line_store.h"
#include "program/text_scan.h"

namespace okb {

namespace {

// Bit 7 of a record's second name character marks a variable or array that survives.
constexpr uint8_t kCommonMark = 0x80;
// FileKeepFlags: every open file stays open through the reset after the load.
constexpr uint8_t kKeepAllFiles = 0x80;

struct ChainOptions {
  bool merge = false;
  bool all = false;
  bool deleteRange = false;
  LineRange range{0, 0};
  uint16_t startLine = 0;
};

// The variable tables moved out of the way of the load, just below the lowest string.
struct ParkedTables {
  uint16_t start = 0;
  uint16_t simpleSize = 0;
  uint16_t totalSize = 0;
  uint16_t stringSpaceBottom = 0;
};

uint16_t NextSimpleRecord(const DataArea& m, uint16_t record) {
  return static_cast<uint16_t>(VariableRecordValue(m, record) + m.Byte(record));
}

bool IsMarked(const DataArea& m, uint16_t record) {
  return (m.Byte(Offset(record, 2)) & kCommonMark) != 0;
}
void Mark(const DataArea& m, uint16_t record) {
  m.SetByte(Offset(record, 2), m.Byte(Offset(record, 2)) | kCommonMark);
}
void Unmark(const DataArea& m, uint16_t record) {
  m.SetByte(Offset(record, 2), m.Byte(Offset(record, 2)) & static_cast<uint8_t>(~kCommonMark));
}

// Expects the letters of `word` (ALL is spelled out).
void ExpectWord(Interp& in, const char* word) {
  for (; *word != 0; ++word) ExpectChar(in, static_cast<uint8_t>(*word));
}

ChainOptions ParseOptions(Interp& in) {
  ChainOptions options;
  if (CurrentChar(in) != ',') return options;
  uint8_t c = NextChar(in);
  if (c != ',' && !IsEndOfStatement(c)) options.startLine = EvaluateAddress(in);
  if (CurrentChar(in) != ',') return options;
  c = NextChar(in);
  if (c == 'A') {
    ExpectWord(in, "ALL");
    options.all = true;
    if (CurrentChar(in) != ',') return options;
    c = NextChar(in);
  }
  if (c != token::kDelete) RaiseError(in, kSyntaxError);
  NextChar(in);
  options.range = ParseLineRange(in);
  options.deleteRange = true;
  return options;
}

// A DELETE range must end on an existing line and hold at least one line.
void CheckDeleteRange(Interp& in, const LineRange& range) {
  bool found;
  uint16_t last = FindLine(in, range.last, &found);
  if (!found) RaiseError(in, kIllegalFunctionCall);
  bool firstFound;
  uint16_t first = FindLine(in, range.first, &firstFound);
  if (first > last) RaiseError(in, kIllegalFunctionCall);
}

// The names of one COMMON statement, the text pointer on the first: existing variables and
// arrays get the common mark; names of nothing are passed over.
void MarkCommonNames(Interp& in) {
  const DataArea& m = in.mem;
  for (;;) {
    VariableName name = ParseVariableName(in);
    uint8_t c = CurrentChar(in);
    if (c == '(' || c == '[') {
      if (NextChar(in) != ')' && CurrentChar(in) != ']') {
        ParseOperand(in);
        if (AccumulatorType(in) == kStringType) RaiseError(in, kIllegalFunctionCall);
      }
      c = CurrentChar(in);
      if (c != ')' && c != ']') RaiseError(in, kSyntaxError);
      NextChar(in);
      uint16_t end = m.Word(fv::ArraysEnd);
      for (uint16_t record = m.Word(fv::ArraysStart); record < end;
           record = ArrayRecordEnd(m, record)) {
        if (RecordHasName(in, record, name)) {
          Mark(m, record);
          break;
        }
      }
    } else {
      uint16_t end = m.Word(fv::ArraysStart);
      for (uint16_t record = m.Word(fv::VariablesStart); record < end;
           record = NextSimpleRecord(m, record)) {
        if (RecordHasName(in, record, name)) {
          Mark(m, record);
          break;
        }
      }
    }
    if (CurrentChar(in) != ',') return;
    NextChar(in);
  }
}

// Reads every COMMON statement of the program, executed or not: only statements that start
// a line or follow ":" count.
void MarkCommonVariables(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t savedLine = m.Word(fv::CurrentLineNumber);
  for (uint16_t record = m.Word(fv::ProgramTextStart); LineLink(in, record) != 0;
       record = LineLink(in, record)) {
    m.SetWord(fv::CurrentLineNumber, LineNumberOf(in, record));
    uint16_t at = static_cast<uint16_t>(record + kLineRecordHeaderSize);
    for (;;) {
      at = SkipBlanks(m, at);
      if (m.Byte(at) == token::kPrefixFE && m.Byte(Offset(at, 1)) == token::fe::kCommon) {
        in.textPointer = static_cast<uint16_t>(at + 1);
        NextChar(in);
        if (!IsEndOfStatement(CurrentChar(in))) MarkCommonNames(in);
        at = RawTextPointer(in);
      }
      at = StatementEndFrom(m, at);
      if (m.Byte(at) == 0) break;
      ++at;
    }
  }
  m.SetWord(fv::CurrentLineNumber, savedLine);
}

// Keeps the marked records of [start, end) (their marks cleared) and closes the gaps; returns
// the new end.
template <typename NextRecord>
uint16_t KeepMarked(const DataArea& m, uint16_t start, uint16_t end, NextRecord next) {
  uint16_t to = start;
  for (uint16_t record = start; record < end;) {
    uint16_t after = next(m, record);
    if (IsMarked(m, record)) {
      Unmark(m, record);
      uint16_t size = static_cast<uint16_t>(after - record);
      m.Move(to, record, size);
      to = static_cast<uint16_t>(to + size);
    }
    record = after;
  }
  return to;
}

void DropUnmarked(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t arraysStart = m.Word(fv::ArraysStart);
  uint16_t arraysEnd = m.Word(fv::ArraysEnd);
  uint16_t simpleEnd = KeepMarked(m, m.Word(fv::VariablesStart), arraysStart, NextSimpleRecord);
  uint16_t arrayBytes =
      static_cast<uint16_t>(KeepMarked(m, arraysStart, arraysEnd, ArrayRecordEnd) - arraysStart);
  m.Move(simpleEnd, arraysStart, arrayBytes);
  m.SetWord(fv::ArraysStart, simpleEnd);
  m.SetWord(fv::ArraysEnd, static_cast<uint16_t>(simpleEnd + arrayBytes));
  InvalidateVariableCache(in);
}

// With ALL the user-function records stay, but their definitions are in the old program.
void UndefineUserFunctions(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t end = m.Word(fv::ArraysStart);
  for (uint16_t record = m.Word(fv::VariablesStart); record < end;
       record = NextSimpleRecord(m, record)) {
    if (m.Byte(Offset(record, 1)) & 0x80) {
      m.Fill(VariableRecordValue(m, record), 0, m.Byte(record));
    }
  }
}

// Calls visit(descriptor) for every string variable and string array element.
template <typename Visit>
void ForEachStringValue(Interp& in, Visit visit) {
  const DataArea& m = in.mem;
  uint16_t arraysStart = m.Word(fv::ArraysStart);
  for (uint16_t record = m.Word(fv::VariablesStart); record < arraysStart;
       record = NextSimpleRecord(m, record)) {
    if (m.Byte(record) == kStringType && !(m.Byte(Offset(record, 1)) & 0x80)) {
      visit(VariableRecordValue(m, record));
    }
  }
  uint16_t arraysEnd = m.Word(fv::ArraysEnd);
  for (uint16_t record = arraysStart; record < arraysEnd; record = ArrayRecordEnd(m, record)) {
    if (m.Byte(record) != kStringType) continue;
    uint16_t end = ArrayRecordEnd(m, record);
    for (uint16_t element = ArrayRecordElements(m, record); element < end;
         element = static_cast<uint16_t>(element + kDescriptorSize)) {
      visit(element);
    }
  }
}

// Strings whose characters stand in the program text are copied into string space, since
// the program is about to be replaced.
void CopyProgramTextStrings(Interp& in) {
  const DataArea& m = in.mem;
  ForEachStringValue(in, [&](uint16_t descriptor) {
    uint16_t characters = m.Word(Offset(descriptor, 1));
    if (m.Byte(descriptor) == 0 || characters <= m.Word(fv::ProgramTextStart) ||
        characters > m.Word(fv::VariablesStart)) {
      return;
    }
    m.SetWord(Offset(descriptor, 1), CopyToNewString(in, descriptor));
  });
}

ParkedTables ParkTables(Interp& in) {
  const DataArea& m = in.mem;
  ParkedTables parked;
  uint16_t variablesStart = m.Word(fv::VariablesStart);
  parked.simpleSize = static_cast<uint16_t>(m.Word(fv::ArraysStart) - variablesStart);
  parked.totalSize = static_cast<uint16_t>(m.Word(fv::ArraysEnd) - variablesStart);
  parked.stringSpaceBottom = m.Word(fv::StringSpaceBottom);
  parked.start = static_cast<uint16_t>(parked.stringSpaceBottom - parked.totalSize);
  m.Move(parked.start, variablesStart, parked.totalSize);
  m.SetWord(fv::StringSpaceBottom, parked.start);
  m.SetWord(fv::ArraysStart, variablesStart);
  m.SetWord(fv::ArraysEnd, variablesStart);
  InvalidateVariableCache(in);
  return parked;
}

void UnparkTables(Interp& in, const ParkedTables& parked) {
  const DataArea& m = in.mem;
  uint16_t variablesStart = m.Word(fv::VariablesStart);
  m.Move(variablesStart, parked.start, parked.totalSize);
  m.SetWord(fv::ArraysStart, static_cast<uint16_t>(variablesStart + parked.simpleSize));
  m.SetWord(fv::ArraysEnd, static_cast<uint16_t>(variablesStart + parked.totalSize));
  m.SetWord(fv::StringSpaceBottom, parked.stringSpaceBottom);
  InvalidateVariableCache(in);
}

}  // namespace

void StatementChain(Interp& in) {
  const DataArea& m = in.mem;
  uint8_t optionBase = m.Byte(fv::OptionBase);
  uint8_t optionBaseFixed = m.Byte(fv::OptionBaseFixed);
  bool merge = CurrentChar(in) == token::kMerge;
  if (merge) NextChar(in);

  // The file is opened first, so that a missing one leaves everything as it was.
  uint16_t nameDescriptor = EvaluateString(in);
  uint8_t nameLength = m.Byte(nameDescriptor);
  uint8_t name[255];
  std::memcpy(name, m.At(m.Word(Offset(nameDescriptor, 1))), nameLength);
  OpenFile(in, 0, kModeInput, nameDescriptor, 0);
  CloseFile(in, 0);

  ChainOptions options = ParseOptions(in);
  options.merge = merge;
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  if (options.deleteRange) CheckDeleteRange(in, options.range);

  if (options.all) {
    UndefineUserFunctions(in);
  } else {
    MarkCommonVariables(in);
    DropUnmarked(in);
  }
  CopyProgramTextStrings(in);
  nameDescriptor = MakeTemporaryString(in, name, nameLength);
  CollectGarbage(in);
  ParkedTables parked = ParkTables(in);
  m.SetByte(fv::ChainInProgress, 1);
  m.SetByte(fv::ChainMergeFlag, merge ? 1 : 0);

  if (options.deleteRange) {
    // Deleting lines resets the variables; the open files stay.
    m.SetByte(fv::FileKeepFlags, kKeepAllFiles);
    DeleteLines(in, options.range);
  }
  // The load checks that the statement ends after the name; the CHAIN statement itself may
  // be gone by now.
  in.textPointer = fv::DirectModeColon;
  ReadProgramFile(in, nameDescriptor, merge, true);
  m.SetByte(fv::FileKeepFlags, kKeepAllFiles);
  uint16_t beforeFirstLine = static_cast<uint16_t>(m.Word(fv::ProgramTextStart) - 1);
  ResetVariables(in, beforeFirstLine);

  m.SetByte(fv::OptionBase, optionBase);
  m.SetByte(fv::OptionBaseFixed, optionBaseFixed);
  m.SetByte(fv::ChainInProgress, 0);
  m.SetByte(fv::ChainMergeFlag, 0);
  UnparkTables(in, parked);
  if (m.Word(fv::ArraysEnd) == m.Word(fv::ArraysStart)) {
    m.SetByte(fv::OptionBase, 0);
    m.SetByte(fv::OptionBaseFixed, 0);
  }

  RestoreDataPointer(in, beforeFirstLine);
  NotifyProgramRunning(in);
  if (options.startLine == 0) {
    in.textPointer = beforeFirstLine;
    return;
  }
  bool found;
  uint16_t record = FindLine(in, options.startLine, &found);
  if (!found) RaiseError(in, kUndefinedLineNumber);
  EnterLineRecord(in, record);
}

void StatementCommon(Interp& in) {
  in.textPointer = StatementEndFrom(in.mem, RawTextPointer(in));
  CurrentChar(in);
}

}  // namespace okb
