// OPEN, CLOSE, RESET, EOF, LOC, LOF and VARPTR.
#include "files/file_statements.h"

#include "base/dos_services.h"
#include "base/errors.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/function_table.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "files/device_table.h"
#include "files/disk_file.h"
#include "files/file_blocks.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/file_numbers.h"
#include "files/file_variables.h"
#include "files/file_words.h"
#include "files/printer_device.h"
#include "number/accumulator.h"
#include "number/overflow_report.h"
#include "program/char_fetch.h"
#include "program/memory_checks.h"
#include "program/tokens.h"

namespace okb {

namespace {

uint8_t Upper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

uint16_t EvaluateRecordLength(Interp& in) {
  int16_t length = EvaluateInteger(in);
  if (length <= 0) RaiseError(in, kIllegalFunctionCall);
  return static_cast<uint16_t>(length);
}

uint8_t ModeFromLetter(Interp& in, uint16_t descriptor) {
  uint8_t length = in.mem.Byte(descriptor);
  uint8_t letter = length ? Upper(in.mem.Byte(in.mem.Word(descriptor + 1))) : 0;
  ReleaseTemporary(in, descriptor);
  switch (letter) {
    case 'O':
      return kModeOutput;
    case 'I':
      return kModeInput;
    case 'A':
      return kModeAppend;
    case 'R':
      return kModeRandom;
    default:
      RaiseError(in, kBadFileMode);
  }
}

// The argument of EOF, LOC and LOF: '(' [#]n ')'.
uint8_t FunctionFileNumber(Interp& in) {
  ExpectChar(in, '(');
  uint8_t number = ParseFileNumber(in);
  ExpectChar(in, ')');
  return number;
}

// An open block for LOC and LOF: 0 is "Bad file number", a number not open "Bad file mode".
uint16_t BlockForPosition(Interp& in, uint8_t number) {
  if (number == 0) RaiseError(in, kBadFileNumber);
  uint16_t block = OpenBlockOf(in, number);
  if (block == 0) RaiseError(in, kBadFileMode);
  return block;
}

// A device's answer to EOF, LOC or LOF; a device without the operation refuses.
template <typename Operation>
Operation DeviceOperation(Interp& in, uint16_t block, Operation DeviceOperations::*member) {
  Operation operation = DeviceOperationsOf(in.mem.Byte(block + fcb::kDeviceCode)).*member;
  if (operation == nullptr) RaiseError(in, kBadFileMode);
  return operation;
}

// A file number written as one digit and ended by ',', ')' or the statement's end (the
// common "#1,"), with the fetch parked on its decoded constant: sets what the evaluator would
// leave (the value in the accumulator, its precedence word below the stack pointer, the notice
// state, the text pointer on the character after the digit) and gives the number. False, with
// nothing changed, for anything else, and where the evaluator would run out of stack or depth.
bool TakeDigitFileNumber(Interp& in, uint8_t c, uint8_t* number) {
  const DataArea& m = in.mem;
  if (in.textPointer != fv::ConstantMarker || c < constant::kDigitZero ||
      c > constant::kDigitNine || c != m[fv::ConstantCode] ||
      m[fv::ConstantMarker + 1] != constant::kContinueMarker)
    return false;
  uint16_t after = m.Word(fv::ConstantResumePointer);
  while (m[after] == ' ' || m[after] == '\t' || m[after] == '\n') ++after;
  uint8_t next = m[after];
  if (next != ',' && next != ')' && !IsEndOfStatement(next)) return false;
  uint32_t stackLimit = uint32_t{m.Word(fv::StackFloor)} + 2u + kStackReserve;
  if (stackLimit > 0xFFFF || in.stackPointer < stackLimit ||
      in.expr.evaluationDepth >= kMaxEvaluationDepth)
    return false;
  in.Push(0);
  in.Pop();
  LoadAccumulator(in, m[fv::ConstantType], fv::ConstantValue);
  SetOverflowNoticeState(in, 0);
  in.textPointer = after;
  *number = static_cast<uint8_t>(c - constant::kDigitZero);
  return true;
}

}  // namespace

uint8_t ParseFileNumber(Interp& in) {
  uint8_t c = CurrentChar(in);
  if (c == '#') c = NextChar(in);
  if (uint8_t number; TakeDigitFileNumber(in, c, &number)) return number;
  return EvaluateByte(in);
}

void SelectFileFromText(Interp& in, uint8_t requiredMode) {
  uint8_t number = ParseFileNumber(in);
  ExpectChar(in, ',');
  SelectFileNumber(in, number, requiredMode);
}

void StatementOpen(Interp& in) {
  uint16_t first = EvaluateString(in);
  uint8_t mode;
  uint8_t number;
  uint16_t name;
  uint16_t recordLength = 0;
  if (CurrentChar(in) == ',') {
    // OPEN mode$, [#]n, name$ [, reclen]
    mode = ModeFromLetter(in, first);
    NextChar(in);
    number = ParseFileNumber(in);
    ExpectChar(in, ',');
    name = EvaluateString(in);
    if (CurrentChar(in) == ',') {
      NextChar(in);
      recordLength = EvaluateRecordLength(in);
    }
  } else {
    // OPEN name$ [FOR INPUT | OUTPUT | APPEND] AS [#]n [LEN = reclen]
    name = first;
    mode = kModeRandom;
    if (CurrentChar(in) == token::kFor) {
      NextChar(in);
      if (CurrentChar(in) == token::kInput) {
        NextChar(in);
        mode = kModeInput;
      } else if (MatchWord(in, "OUTPUT")) {
        mode = kModeOutput;
      } else if (MatchWord(in, "APPEND")) {
        mode = kModeAppend;
      } else {
        RaiseError(in, kSyntaxError);
      }
    }
    ExpectWord(in, "AS");
    number = ParseFileNumber(in);
    if (CurrentChar(in) == token::kPrefixFF && in.mem.Byte(in.textPointer + 1) == token::ff::kLen) {
      ++in.textPointer;
      NextChar(in);
      ExpectChar(in, token::kEqual);
      recordLength = EvaluateRecordLength(in);
    }
  }
  // Leftover text is refused before anything is opened, so a mistyped OPEN leaves the number
  // free.
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  if (number == 0) RaiseError(in, kBadFileNumber);
  OpenFile(in, number, mode, name, recordLength);
  EndIoStatement(in);
}

void StatementClose(Interp& in) {
  if (IsEndOfStatement(CurrentChar(in))) {
    CloseAllFiles(in);
    EndPrintJobs(in);
  } else {
    for (;;) {
      uint8_t number = ParseFileNumber(in);
      CloseFile(in, number);
      if (CurrentChar(in) != ',') break;
      NextChar(in);
    }
  }
  EndIoStatement(in);
}

void StatementReset(Interp& in) {
  CloseAllFiles(in);
  DosServices& dos = in.files.dos;
  int drive = dos.CurrentDrive();
  dos.ResetDisks();
  dos.SelectDrive(drive);
  EndIoStatement(in);
}

bool FileAtEnd(Interp& in, uint8_t number) {
  if (number == 0) return false;
  uint16_t block = OpenBlockOf(in, number);
  if (block == 0) RaiseError(in, kBadFileMode);
  const DataArea& m = in.mem;
  if (m.Byte(block + fcb::kFlags) & fcb::kPushedBackWaiting) return false;
  if (m.Byte(block + fcb::kDataFlag) == 0) return true;
  if (m.Byte(block + fcb::kDeviceCode) != kDiskDevice) {
    return DeviceOperation(in, block, &DeviceOperations::atEnd)(in, block);
  }
  return DiskAtEnd(in, block);
}

void FunctionEof(Interp& in) {
  SetAccumulatorInteger(in, FileAtEnd(in, FunctionFileNumber(in)) ? -1 : 0);
}

void FunctionLoc(Interp& in) {
  uint16_t block = BlockForPosition(in, FunctionFileNumber(in));
  const DataArea& m = in.mem;
  if (m.Byte(block + fcb::kDeviceCode) != kDiskDevice) {
    int location = DeviceOperation(in, block, &DeviceOperations::location)(in, block);
    SetAccumulatorSingle(in, SingleFromUnsigned(static_cast<uint32_t>(location)));
    return;
  }
  uint16_t location = m.Byte(block + fcb::kMode) == kModeRandom ? m.Word(block + fcb::kLastRecord)
                                                                : m.Word(block + fcb::kBlockCount);
  SetAccumulatorSingle(in, SingleFromUnsigned(location));
}

void FunctionLof(Interp& in) {
  uint16_t block = BlockForPosition(in, FunctionFileNumber(in));
  if (in.mem.Byte(block + fcb::kDeviceCode) != kDiskDevice) {
    int length = DeviceOperation(in, block, &DeviceOperations::length)(in, block);
    SetAccumulatorDouble(in, DoubleFromUnsigned(static_cast<uint32_t>(length)));
    return;
  }
  SetAccumulatorDouble(in, DoubleFromUnsigned(BlockLong(in.mem, block + fcb::kFileLength)));
}

void FunctionVarptr(Interp& in) {
  if (CurrentChar(in) == '$') {
    if (kVarptrStringFunction == nullptr) RaiseError(in, kSyntaxError);
    kVarptrStringFunction(in);
    return;
  }
  ExpectChar(in, '(');
  uint16_t address;
  if (CurrentChar(in) == '#') {
    // File number 0 is the interpreter's own, for program files.
    uint8_t number = ParseFileNumber(in);
    if (number == 0) RaiseError(in, kIllegalFunctionCall);
    address = FileBlockAddress(in, number);
  } else {
    address = FindVariableNoCreate(in);
  }
  if (address == 0) RaiseError(in, kIllegalFunctionCall);
  ExpectChar(in, ')');
  SetAccumulatorInteger(in, static_cast<int16_t>(address));
}

}  // namespace okb
