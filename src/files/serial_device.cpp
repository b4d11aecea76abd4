// The serial ports COM1: to COM4: as files.
#include "files/serial_device.h"

#include <array>

#include "base/errors.h"
#include "base/interp.h"
#include "files/file_blocks.h"
#include "files/file_control_block.h"
#include "files/file_variables.h"
#include "files/serial_options.h"

namespace okb {

namespace {

// Runs the serial ports as files through the kSerialOperations table. The file's block holds the
// mode, column, width and record buffer; a record for each port holds the line settings, the flags
// and the address of the open block, 0 when closed. OpenPort fills both, the functions working on
// an open file find the port from the block's device code, and ClosePort clears the link. Port
// statuses are turned into BASIC errors by CheckStatus.
constexpr uint8_t kNoWrapping = 255;
constexpr uint16_t kDefaultRecordLength = 128;
constexpr uint8_t kEndOfFile = 0x1A;
constexpr int kWaitSliceMs = 10;

// Ports count from 1: port 1 uses the first record, and port 3 starts two record sizes further on.
uint16_t Record(int port) {
  return static_cast<uint16_t>(fv::SerialPortRecords + (port - 1) * fv::kSerialPortRecordSize);
}

uint16_t RecordField(int port, uint16_t field) {
  return static_cast<uint16_t>(Record(port) + field);
}

int BlockPort(Interp& in, uint16_t block) {
  return PortOf(in.mem.Byte(block + fcb::kDeviceCode));
}

uint8_t Flags(Interp& in, int port) {
  return in.mem.Byte(RecordField(port, serial_record::kFlags));
}

// A port status other than 0 is one of the communication errors.
void CheckStatus(Interp& in, int status) {
  if (status == 0) return;
  if (status < 0) RaiseError(in, kDeviceUnavailable);
  if (status == 1) RaiseError(in, kCommunicationBufferOverflow);
  if (status >= 3 && status <= 5) RaiseError(in, kDeviceTimeout);
  // Status 2 and those above 5 end here.
  RaiseError(in, kDeviceIoError);
}

void Send(Interp& in, int port, uint8_t c) {
  CheckStatus(in, in.machine.MachCommWrite(port, c));
}

// The next byte of the port, waiting for it; between tries the break key and the event polls
// are looked at.
uint8_t Receive(Interp& in, int port) {
  for (;;) {
    uint8_t c;
    int status = in.machine.MachCommRead(port, &c);
    if (status == 0) return c;
    // An empty port is not an error, so it is sorted out before CheckStatus, which raises one for
    // any status but 0. The loop itself sets no limit on the wait.
    if (status != comm_status::kNothingWaiting) CheckStatus(in, status);
    kDeviceTable.pollWhileWaiting(in);
    in.machine.MachWait(kWaitSliceMs);
  }
}

int Waiting(Interp& in, int port, int* room = nullptr) {
  int waiting = 0;
  int free = 0;
  CheckStatus(in, in.machine.MachCommStatus(port, &waiting, &free));
  if (room != nullptr) *room = free;
  return waiting;
}

void OpenPort(Interp& in, uint8_t number, uint8_t device, uint8_t mode, uint16_t recordLength) {
  const DataArea& m = in.mem;
  int port = PortOf(device);
  if (m.Word(RecordField(port, serial_record::kBlock)) != 0) RaiseError(in, kFileAlreadyOpen);
  std::array<char, fv::kDeviceOptionTextSize> text{};
  // The copy stops one byte short of the array, whose last byte stays 0 and ends the text for the
  // parser.
  for (uint16_t i = 0; i + 1 < fv::kDeviceOptionTextSize; ++i)
    text[i] = static_cast<char>(m.Byte(Offset(fv::DeviceOptionText, i)));
  SerialOptions options;
  if (!ParseSerialOptions(text.data(), &options)) RaiseError(in, kBadFileName);
  if (mode == kModeRandom && recordLength == 0) recordLength = kDefaultRecordLength;
  // Only a random file has a record buffer behind its block. The sum is made in 32 bits so that a
  // very long record is refused below and does not wrap to a small size.
  uint32_t size = fcb::kDiskBlockSize + (mode == kModeRandom ? recordLength : 0);
  if (size > 0xFFFF) RaiseError(in, kIllegalFunctionCall);
  uint8_t width = m.Byte(RecordField(port, serial_record::kWidth));
  uint16_t block = TakeDeviceBlock(in, number, device, mode, kModeInput | kModeOutput | kModeRandom,
                                   static_cast<uint16_t>(size), width, 0);
  if (mode == kModeRandom) {
    m.SetWord(block + fcb::kRecordLength, recordLength);
    m.Fill(block + fcb::kRecordBuffer, 0, recordLength);
  }
  uint16_t record = Record(port);
  m.SetByte(record + serial_record::kDevice, device);
  m.SetWord(record + serial_record::kSpeed, options.speed);
  m.SetByte(record + serial_record::kDataBits, options.dataBits);
  m.SetByte(record + serial_record::kParity, options.parity);
  m.SetByte(record + serial_record::kStopBits, options.stopBits);
  m.SetWord(record + serial_record::kCdTimeout, options.cdTimeout);
  m.SetWord(record + serial_record::kCsTimeout, options.csTimeout);
  m.SetWord(record + serial_record::kDsTimeout, options.dsTimeout);
  m.SetByte(record + serial_record::kFlags, options.flags);
  m.SetByte(record + serial_record::kColumn, 0);
  // The machine gets a copy of the whole record, so the settings above must be stored first.
  std::array<uint8_t, fv::kSerialPortRecordSize> parameters;
  for (uint16_t i = 0; i < parameters.size(); ++i) parameters[i] = m.Byte(Offset(record, i));
  int status = 0;
  if (!in.machine.MachCommOpen(port, parameters.data(), &status)) {
    if (status == comm_status::kRefused) RaiseError(in, kBadFileName);
    // A failed open that reports status 0 would pass CheckStatus unnoticed, so it is turned into
    // an I/O error.
    CheckStatus(in, status == 0 ? comm_status::kIoError : status);
  }
  m.SetByte(block + fcb::kBinary, (options.flags & serial_record::kBinary) ? 1 : 0);
  // The link is written last: after an error above, the port still counts as closed and can be
  // opened again.
  m.SetWord(record + serial_record::kBlock, block);
}

void ClosePort(Interp& in, uint16_t block) {
  const DataArea& m = in.mem;
  int port = BlockPort(in, block);
  // The record is closed whatever the line answers: the file is gone either way.
  m.SetWord(RecordField(port, serial_record::kBlock), 0);
  int status = 0;
  // A text file that may have been written to ends with 1Ah, the byte ReadPort takes as the end of
  // a file.
  if (!(Flags(in, port) & serial_record::kBinary) && m.Byte(block + fcb::kMode) != kModeInput)
    status = in.machine.MachCommWrite(port, kEndOfFile);
  // The port is closed even if that write failed; the write's error is then the one reported.
  int closed = in.machine.MachCommClose(port);
  CheckStatus(in, status != 0 ? status : closed);
}

// Text rules unless BIN was given: lines broken at the width, a line feed right after a
// carriage return not sent, and with LF one sent after every carriage return.
void WritePort(Interp& in, uint16_t block, uint8_t c) {
  using namespace serial_record;
  const DataArea& m = in.mem;
  int port = BlockPort(in, block);
  uint16_t flagsField = RecordField(port, kFlags);
  uint8_t flags = m.Byte(flagsField);
  // Both bits are needed to skip the text rules. With kBinary alone they still apply to output,
  // while ReadPort and PortAtEnd treat the port as binary.
  if ((flags & (kModeGiven | kBinary)) == (kModeGiven | kBinary)) {
    Send(in, port, c);
    return;
  }
  uint16_t column = block + fcb::kColumn;
  if (c == '\n' && (flags & kLastWasCr)) {
    // Clearing the flag drops just one line feed: after CR LF LF, the second LF is sent.
    m.SetByte(flagsField, flags & ~kLastWasCr);
    return;
  }
  uint8_t width = m.Byte(block + fcb::kWidth);
  // The line is broken only when a further printable character arrives. At width 80 the 80th
  // leaves the column at 80; the 81st sends the carriage return first and ends at column 1.
  if (c >= 0x20 && width != kNoWrapping && m.Byte(column) >= width) {
    Send(in, port, '\r');
    if (flags & kLf) Send(in, port, '\n');
    m.SetByte(column, 0);
  }
  Send(in, port, c);
  if (c == '\r') {
    m.SetByte(flagsField, flags | kLastWasCr);
    m.SetByte(column, 0);
    if (flags & kLf) Send(in, port, '\n');
  } else {
    m.SetByte(flagsField, flags & ~kLastWasCr);
    // Printable characters advance the column and a backspace takes it back, not below 0; other
    // control characters leave it alone.
    if (c >= 0x20) {
      m.SetByte(column, static_cast<uint8_t>(m.Byte(column) + 1));
    } else if (c == '\b' && m.Byte(column) > 0) {
      m.SetByte(column, static_cast<uint8_t>(m.Byte(column) - 1));
    }
  }
  m.SetByte(RecordField(port, kColumn), m.Byte(column));
}

int ReadPort(Interp& in, uint16_t block) {
  int port = BlockPort(in, block);
  uint8_t c = Receive(in, port);
  if (c == kEndOfFile && !(Flags(in, port) & serial_record::kBinary)) return -1;
  return c;
}

// Binary: nothing is waiting. Text: the next byte (waited for and kept for reading) is 1Ah.
bool PortAtEnd(Interp& in, uint16_t block) {
  int port = BlockPort(in, block);
  // Binary input has no end mark, so true means only that the port is empty now; a later byte
  // makes it false again.
  if (Flags(in, port) & serial_record::kBinary) return Waiting(in, port) == 0;
  uint8_t c = Receive(in, port);
  in.mem.SetByte(block + fcb::kPushedBack, c);
  in.mem.SetByte(block + fcb::kFlags, fcb::kPushedBackWaiting);
  return c == kEndOfFile;
}

int PortLocation(Interp& in, uint16_t block) {
  // A pushed-back byte has already left the port, so it is added: 5 waiting and 1 pushed back give
  // 6.
  bool pushedBack = (in.mem.Byte(block + fcb::kFlags) & fcb::kPushedBackWaiting) != 0;
  return Waiting(in, BlockPort(in, block)) + (pushedBack ? 1 : 0);
}

// The length of a port is the free room the machine reports, not a number of bytes received.
int PortLength(Interp& in, uint16_t block) {
  int room = 0;
  Waiting(in, BlockPort(in, block), &room);
  return room;
}

void TransferRecord(Interp& in, uint16_t block, bool put, int count) {
  const DataArea& m = in.mem;
  if (m.Byte(block + fcb::kMode) != kModeRandom) RaiseError(in, kBadFileMode);
  int length = m.Word(block + fcb::kRecordLength);
  if (count < 0) count = length;
  // The buffer was allocated for exactly this length, so a larger count would run past the block.
  if (count > length) RaiseError(in, kIllegalFunctionCall);
  int port = BlockPort(in, block);
  for (int i = 0; i < count; ++i) {
    uint16_t at = static_cast<uint16_t>(block + fcb::kRecordBuffer + i);
    if (put) {
      // Bytes go out without WritePort's text rules: no line breaks, no column count. The
      // receiving branch likewise stores 1Ah as data.
      Send(in, port, m.Byte(at));
    } else {
      m.SetByte(at, Receive(in, port));
    }
  }
}

uint8_t PortColumn(Interp& in, uint16_t block) {
  return in.mem.Byte(block + fcb::kColumn);
}

uint8_t PortWidth(Interp& in, uint16_t block) {
  return in.mem.Byte(block + fcb::kWidth);
}

// Changes only the port's record. OpenPort copies the width into the block, so this leaves a file
// already open at its old width.
void SetPortWidth(Interp& in, uint8_t device, uint8_t width) {
  in.mem.SetByte(RecordField(PortOf(device), serial_record::kWidth), width);
}

}  // namespace

// The entries are matched by position. PortLocation and PortLength have the same signature, as do
// PortColumn and PortWidth, so the compiler would not notice them swapped.
const DeviceOperations kSerialOperations = {
    OpenPort,   ClosePort,      WritePort,  ReadPort,  PortAtEnd,    PortLocation,
    PortLength, TransferRecord, PortColumn, PortWidth, SetPortWidth,
};

// Returns 0 while the port is closed.
uint16_t SerialPortBlock(Interp& in, int port) {
  return in.mem.Word(RecordField(port, serial_record::kBlock));
}

void InitialiseSerialPorts(Interp& in) {
  for (int port = 1; port <= 4; ++port) {
    in.mem.Fill(Record(port), 0, fv::kSerialPortRecordSize);
    // Set after the fill, which would erase it. A width of 0 would make WritePort send a carriage
    // return before every printable character.
    in.mem.SetByte(RecordField(port, serial_record::kWidth), kNoWrapping);
  }
}

}  // namespace okb
