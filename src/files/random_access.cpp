// Random files: FIELD, LSET, RSET, GET and PUT.
#include "files/random_access.h"

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/expr_variables.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "files/device_table.h"
#include "files/disk_file.h"
#include "files/file_blocks.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/file_numbers.h"
#include "files/file_words.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/tokens.h"

namespace okb {

namespace {

// Serves files opened in random mode. FIELD points string variables straight at bytes of the
// record buffer inside the file's block, LSET and RSET overwrite a string's bytes without changing
// its length, and PUT and GET move the buffer to or from a disk record or a device. The parsers
// share one text pointer, so each statement must call them in the order its text is written.
constexpr uint32_t kHighestRecord = 0xFFFFFF;

// A string variable at the text pointer; anything else is "Type mismatch".
uint16_t LocateStringVariable(Interp& in) {
  uint16_t descriptor = LocateVariable(in);
  if (in.mem.Byte(fv::LastVariableType) != kStringType) RaiseError(in, kTypeMismatch);
  return descriptor;
}

// The target keeps its length and the source is cut or padded to fit. For a 5-byte target and the
// source "AB", n is 2 and padding 3: LSET stores "AB" and three spaces, RSET three spaces and
// "AB". A longer source loses its right-hand end in both.
void SetString(Interp& in, bool rightAligned) {
  const DataArea& m = in.mem;
  uint16_t target = LocateStringVariable(in);
  ExpectChar(in, token::kEqual);
  uint16_t source = EvaluateString(in);
  uint8_t targetLength = m.Byte(target);
  if (targetLength != 0) {
    // Characters of a literal in the program are copied first: the program never changes.
    uint16_t characters = m.Word(target + 1);
    if (characters >= m.Word(fv::ProgramTextStart) && characters < m.Word(fv::ArraysEnd))
      m.SetWord(target + 1, CopyToNewString(in, target));
    // Read again because the copy above may have given the target a new address.
    characters = m.Word(target + 1);
    uint8_t sourceLength = m.Byte(source);
    uint8_t n = sourceLength < targetLength ? sourceLength : targetLength;
    uint16_t padding = static_cast<uint16_t>(targetLength - n);
    uint16_t copyTo = rightAligned ? static_cast<uint16_t>(characters + padding) : characters;
    // The move comes before the padding: if source and target share bytes, the spaces would
    // otherwise overwrite characters not yet copied.
    m.Move(copyTo, m.Word(source + 1), n);
    m.Fill(rightAligned ? characters : static_cast<uint16_t>(characters + n), ' ', padding);
  }
  ReleaseTemporary(in, source);
}

// The block of GET and PUT: open and random.
uint16_t RecordBlock(Interp& in) {
  uint8_t number = ParseFileNumber(in);
  uint16_t block = OpenBlockOf(in, number);
  const DataArea& m = in.mem;
  // Block 0 means no open file, so it is tested before the mode is read from it. A closed file is
  // "Bad file mode" here but "Bad file number" in FIELD.
  if (block == 0 || m.Byte(block + fcb::kMode) != kModeRandom) RaiseError(in, kBadFileMode);
  if (m.Byte(block + fcb::kCharacterDevice)) RaiseError(in, kBadFileMode);
  return block;
}

// GET and PUT on a device move `[,count]` bytes of the record buffer; returns false for a
// disk file.
bool DeviceTransfer(Interp& in, uint16_t block, bool put) {
  uint8_t device = in.mem.Byte(block + fcb::kDeviceCode);
  if (device == kDiskDevice) return false;
  auto transfer = DeviceOperationsOf(device).transfer;
  if (transfer == nullptr) RaiseError(in, kBadFileMode);
  // -1 marks an omitted count. The cast below keeps a given count within 0 to 65535, so the two
  // cannot be confused.
  int count = -1;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    count = static_cast<uint16_t>(EvaluateInteger(in));
  }
  transfer(in, block, put, count);
  return true;
}

// The record number of GET and PUT, recorded as the block's last record.
uint32_t RecordNumber(Interp& in, uint16_t block) {
  const DataArea& m = in.mem;
  uint32_t last = m.Word(block + fcb::kRecordNumber) |
                  static_cast<uint32_t>(m.Byte(block + fcb::kRecordNumber + 2)) << 16;
  uint32_t record;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    EvaluateExpression(in);
    ConvertAccumulator(in, kSingleType);
    if (!TruncateSingle(AccumulatorSingle(in), &record)) RaiseError(in, kBadRecordNumber);
  } else {
    record = last + 1;
  }
  // The limit is what the three stored bytes hold: after record 16777215 an omitted number gives
  // 16777216 and is refused.
  if (record == 0 || record > kHighestRecord) RaiseError(in, kBadRecordNumber);
  // The product needs 64 bits: record 16777215 at length 512 starts at 8589933568, past the 32-bit
  // limit tested next.
  uint64_t position = static_cast<uint64_t>(record - 1) * m.Word(block + fcb::kRecordLength);
  if (position > 0xFFFFFFFFu) RaiseError(in, kBadRecordNumber);
  // Stored only after every check, so a refused number leaves the last record as it was.
  m.SetWord(block + fcb::kRecordNumber, static_cast<uint16_t>(record));
  m.SetByte(block + fcb::kRecordNumber + 2, static_cast<uint8_t>(record >> 16));
  m.SetWord(block + fcb::kLastRecord, static_cast<uint16_t>(record));
  return record;
}

// Graphics GET and PUT start with '(' or '@'; there are no graphics screens to copy.
void RejectGraphicsForm(Interp& in) {
  uint8_t c = CurrentChar(in);
  if (c == '(' || c == '@') RaiseError(in, kIllegalFunctionCall);
}

}  // namespace

void StatementField(Interp& in) {
  const DataArea& m = in.mem;
  uint8_t number = ParseFileNumber(in);
  uint16_t block = OpenBlockOf(in, number);
  if (block == 0) RaiseError(in, kBadFileNumber);
  if (m.Byte(block + fcb::kMode) != kModeRandom) RaiseError(in, kBadFileMode);
  uint16_t recordLength = m.Word(block + fcb::kRecordLength);
  // Each FIELD counts from the start of the buffer again, so several statements can lay different
  // variables over the same bytes.
  uint32_t total = 0;
  while (CurrentChar(in) == ',') {
    NextChar(in);
    uint8_t width = EvaluateByte(in);
    ExpectWord(in, "AS");
    uint16_t descriptor = LocateStringVariable(in);
    // Checked item by item: with a record of 128, widths 100 and 30 fail at the second, and the
    // first variable already points into the buffer.
    if (total + width > recordLength) RaiseError(in, kFieldOverflow);
    m.SetByte(descriptor, width);
    m.SetWord(descriptor + 1, static_cast<uint16_t>(block + fcb::kRecordBuffer + total));
    total += width;
  }
}

void StatementLset(Interp& in) {
  SetString(in, false);
}

void StatementRset(Interp& in) {
  SetString(in, true);
}

void StatementPut(Interp& in) {
  RejectGraphicsForm(in);
  uint16_t block = RecordBlock(in);
  // A device reads the text after the comma as a byte count, a disk file as a record number, so
  // the device is tried before RecordNumber parses it.
  if (DeviceTransfer(in, block, true)) return;
  DiskPutRecord(in, block, RecordNumber(in, block));
}

void StatementGet(Interp& in) {
  RejectGraphicsForm(in);
  uint16_t block = RecordBlock(in);
  if (DeviceTransfer(in, block, false)) return;
  DiskGetRecord(in, block, RecordNumber(in, block));
}

}  // namespace okb
