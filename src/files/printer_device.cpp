// The printer devices LPT1: to LPT3: as files.
#include "files/printer_device.h"

#include "base/errors.h"
#include "base/interp.h"
#include "files/file_blocks.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_variables.h"

namespace okb {

namespace {

constexpr uint8_t kDefaultWidth = 80;
constexpr uint8_t kNoWrapping = 255;
constexpr uint16_t kWidthField = 0;
constexpr uint16_t kColumnField = 1;
constexpr uint16_t kLastWasCrField = 2;
constexpr uint8_t kOptionBinary = 1;

uint16_t Record(int printer) {
  return static_cast<uint16_t>(fv::PrinterRecords + (printer - 1) * fv::kPrinterRecordSize);
}

// A printer status other than 0 is one of the printer errors.
void CheckStatus(Interp& in, int status) {
  switch (status) {
    case 0:
      return;
    case 1:
      RaiseError(in, kDeviceUnavailable);
    case 2:
      RaiseError(in, kDeviceTimeout);
    case 3:
      RaiseError(in, kOutOfPaper);
    default:
      RaiseError(in, kDeviceIoError);
  }
}

void Send(Interp& in, int printer, uint8_t c) {
  CheckStatus(in, in.machine.MachPrinterOut(c, printer));
}

// The end of a job reports what became of it; a printer that is not there had no job.
void EndJob(Interp& in, int printer) {
  int status = in.machine.MachPrinterEndJob(printer);
  if (status != 1) CheckStatus(in, status);
}

// The text rules: a line is broken before a printable byte once the column reaches the width;
// a carriage return is followed by a line feed (unless `crAlone`), and a line feed right after
// a carriage return is not sent again.
void WriteText(Interp& in, int printer, uint8_t width, bool crAlone, uint8_t c) {
  const DataArea& m = in.mem;
  uint16_t record = Record(printer);
  uint16_t lastWasCr = static_cast<uint16_t>(record + kLastWasCrField);
  uint16_t column = static_cast<uint16_t>(record + kColumnField);
  if (c == '\n' && m.Byte(lastWasCr) != 0) {
    m.SetByte(lastWasCr, 0);
    return;
  }
  if (c >= 0x20 && width != kNoWrapping && m.Byte(column) >= width) {
    Send(in, printer, '\r');
    Send(in, printer, '\n');
    m.SetByte(column, 0);
  }
  Send(in, printer, c);
  m.SetByte(lastWasCr, c == '\r' ? 0xFF : 0);
  if (c == '\r') {
    m.SetByte(column, 0);
    if (!crAlone) Send(in, printer, '\n');
  } else if (c >= 0x20) {
    m.SetByte(column, static_cast<uint8_t>(m.Byte(column) + 1));
  } else if (c == '\b' && m.Byte(column) > 0) {
    m.SetByte(column, static_cast<uint8_t>(m.Byte(column) - 1));
  }
}

bool Binary(Interp& in, uint16_t block) {
  return in.mem.Byte(block + fcb::kBinary) != 0;
}

int BlockPrinter(Interp& in, uint16_t block) {
  return PrinterOf(in.mem.Byte(block + fcb::kDeviceCode));
}

void OpenPrinter(Interp& in, uint8_t number, uint8_t device, uint8_t mode, uint16_t) {
  const DataArea& m = in.mem;
  bool binary = false;
  const char kBin[] = "BIN";
  uint8_t first = m.Byte(fv::DeviceOptionText);
  if (first != 0) {
    for (int i = 0; i < 4; ++i) {
      uint8_t c = m.Byte(Offset(fv::DeviceOptionText, i));
      if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
      if (c != static_cast<uint8_t>(kBin[i])) RaiseError(in, kBadFileName);
    }
    binary = true;
  }
  int printer = PrinterOf(device);
  uint16_t block = TakeDeviceBlock(in, number, device, mode, kModeOutput | kModeRandom,
                                   fcb::kCharacterDeviceBlockSize, PrinterWidth(in, printer), 0);
  m.SetByte(Offset(Record(printer), kColumnField), 0);
  m.SetByte(block + fcb::kBinary, binary ? kOptionBinary : 0);
}

void ClosePrinter(Interp& in, uint16_t block) {
  EndJob(in, BlockPrinter(in, block));
}

void WritePrinter(Interp& in, uint16_t block, uint8_t c) {
  const DataArea& m = in.mem;
  int printer = BlockPrinter(in, block);
  if (Binary(in, block)) {
    Send(in, printer, c);
  } else {
    uint8_t width = m.Byte(block + fcb::kWidth);
    WriteText(in, printer, width, m.Byte(block + fcb::kMode) == kModeRandom && width == kNoWrapping,
              c);
  }
  m.SetByte(block + fcb::kColumn, PrinterColumn(in, printer));
}

uint8_t PrinterFileColumn(Interp& in, uint16_t block) {
  return PrinterColumn(in, BlockPrinter(in, block));
}

// A binary printer file has no lines for PRINT # to break.
uint8_t PrinterFileWidth(Interp& in, uint16_t block) {
  return Binary(in, block) ? kNoWrapping : in.mem.Byte(block + fcb::kWidth);
}

void SetWidthByName(Interp& in, uint8_t device, uint8_t width) {
  SetPrinterWidth(in, PrinterOf(device), width);
}

}  // namespace

const DeviceOperations kPrinterOperations = {
    OpenPrinter, ClosePrinter, WritePrinter,      nullptr,          nullptr,        nullptr,
    nullptr,     nullptr,      PrinterFileColumn, PrinterFileWidth, SetWidthByName,
};

void LprintWriteChar(Interp& in, uint8_t c) {
  WriteText(in, 1, PrinterWidth(in, 1), false, c);
}

uint8_t PrinterColumn(Interp& in, int printer) {
  return in.mem.Byte(Offset(Record(printer), kColumnField));
}

uint8_t PrinterWidth(Interp& in, int printer) {
  return in.mem.Byte(Offset(Record(printer), kWidthField));
}

void SetPrinterWidth(Interp& in, int printer, uint8_t width) {
  in.mem.SetByte(Offset(Record(printer), kWidthField), width);
}

// An error of the printer here is not reported: the prompt must come back.
void EndPrinterLine(Interp& in) {
  if (PrinterColumn(in, 1) == 0) return;
  in.mem.SetByte(Offset(Record(1), kColumnField), 0);
  in.mem.SetByte(Offset(Record(1), kLastWasCrField), 0);
  in.machine.MachPrinterOut('\r', 1);
  in.machine.MachPrinterOut('\n', 1);
}

void EndPrintJobs(Interp& in) {
  for (int printer = 1; printer <= 3; ++printer) EndJob(in, printer);
}

void InitialisePrinters(Interp& in) {
  for (int printer = 1; printer <= 3; ++printer) {
    uint16_t record = Record(printer);
    in.mem.SetByte(Offset(record, kWidthField), kDefaultWidth);
    in.mem.SetByte(Offset(record, kColumnField), 0);
    in.mem.SetByte(Offset(record, kLastWasCrField), 0);
  }
}

}  // namespace okb
