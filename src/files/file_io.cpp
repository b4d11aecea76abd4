// The file layer's byte interface: opening, closing, and characters to and from the current file.
#include "files/file_io.h"

#include <array>
#include <exception>

#include "base/dos_services.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/string_space.h"
#include "files/device_table.h"
#include "files/disk_file.h"
#include "files/dos_errors.h"
#include "files/file_blocks.h"
#include "files/file_control_block.h"
#include "files/file_names.h"
#include "files/file_variables.h"
#include "files/printer_device.h"
#include "files/serial_device.h"
#include "screen/console_output.h"

namespace okb {

namespace {

// Bits of FileKeepFlags: bit 0 makes CloseFile skip file 0 and EndIoStatement stop before it
// reselects the console; bit 7 makes CloseFile return for every file number.
constexpr uint8_t kKeepFileZero = 0x01;
constexpr uint8_t kKeepAllFiles = 0x80;
constexpr uint16_t kDefaultRecordLength = 128;
constexpr uint8_t kNoWrapping = 255;

uint8_t DeviceOf(Interp& in, uint16_t block) {
  return in.mem.Byte(Offset(block, fcb::kDeviceCode));
}

// The two marker values are ruled out first, because they are not block addresses and DeviceOf
// would read a device code from an unrelated place in the data area.
bool IsDiskBlock(Interp& in, uint16_t file) {
  return file != kConsoleFile && file != kPrinterFile && DeviceOf(in, file) == kDiskDevice;
}

// Gives back a block whose OPEN did not finish, with the host file it may already hold.
void ReleaseBlockBeingOpened(Interp& in) {
  uint16_t block = in.mem.Word(fv::BlockBeingOpened);
  if (block == 0) return;
  // Cleared before the handle is closed, so an error on the way cannot make a later clean-up
  // release the same block twice.
  in.mem.SetWord(fv::BlockBeingOpened, 0);
  // TakeBlock zeroes the fields, so a handle of 0 means the open failed before a host file was
  // attached.
  uint16_t handle = in.mem.Word(Offset(block, fcb::kHandle));
  if (handle != 0) in.files.dos.Close(handle);
  FreeBlock(in, block);
}

// Releases the block being opened when an error leaves OpenFile.
class OpenGuard {
 public:
  // The count of exceptions in flight is kept so the destructor can tell a normal return, where
  // the block stays, from an error that began after the guard was made.
  explicit OpenGuard(Interp& in) : in_(in), exceptions_(std::uncaught_exceptions()) {}
  ~OpenGuard() {
    if (std::uncaught_exceptions() > exceptions_) ReleaseBlockBeingOpened(in_);
  }

 private:
  Interp& in_;
  int exceptions_;
};

}  // namespace

void WriteChar(Interp& in, uint8_t c) {
  uint16_t file = in.mem.Word(fv::CurrentFile);
  if (file == kConsoleFile) {
    ConsoleWriteChar(in, c);
  } else if (file == kPrinterFile) {
    LprintWriteChar(in, c);
  } else if (uint8_t device = DeviceOf(in, file); device != kDiskDevice) {
    auto write = DeviceOperationsOf(device).write;
    // A device without a write operation reports the error on the first character sent, not when
    // it is opened.
    if (write == nullptr) RaiseError(in, kBadFileMode);
    write(in, file, c);
  } else {
    DiskWriteChar(in, file, c);
  }
}

void WriteText(Interp& in, const char* text) {
  while (*text) WriteChar(in, static_cast<uint8_t>(*text++));
}

void WriteBytes(Interp& in, const uint8_t* bytes, uint32_t count) {
  uint16_t file = in.mem.Word(fv::CurrentFile);
  // A disk file takes the whole run in one call; everything else goes through WriteChar, which
  // looks up the current file again for each byte.
  if (IsDiskBlock(in, file)) return DiskWriteBytes(in, file, bytes, count);
  for (uint32_t i = 0; i < count; ++i) WriteChar(in, bytes[i]);
}

void WriteAreaBytes(Interp& in, uint16_t address, uint16_t count) {
  // A run that passes the end of the data area continues at address 0. In an area of 65536 bytes,
  // address 65534 with count 5 writes 2 bytes there and then 3 from address 0. Without a wrap the
  // second call gets a count of 0.
  uint32_t first = DataArea::kSize - address < count ? DataArea::kSize - address : count;
  WriteBytes(in, in.mem.At(address), first);
  WriteBytes(in, in.mem.At(0), count - first);
}

void NewLine(Interp& in) {
  static constexpr uint8_t kLineEnd[] = {'\r', '\n'};
  WriteBytes(in, kLineEnd, 2);
}

int ReadChar(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t file = m.Word(fv::CurrentFile);
  if (file == kConsoleFile || file == kPrinterFile) return -1;
  // The byte given back comes before any device or disk read, and taking it clears the whole flags
  // byte, so it is delivered once.
  if (m.Byte(Offset(file, fcb::kFlags)) & fcb::kPushedBackWaiting) {
    m.SetByte(Offset(file, fcb::kFlags), 0);
    return m.Byte(Offset(file, fcb::kPushedBack));
  }
  if (uint8_t device = DeviceOf(in, file); device != kDiskDevice) {
    auto read = DeviceOperationsOf(device).read;
    if (read == nullptr) RaiseError(in, kBadFileMode);
    return read(in, file);
  }
  return DiskReadChar(in, file);
}

namespace {

// A disk file whose next byte is not one given back.
bool ReadsFromBuffer(Interp& in, uint16_t file) {
  // The buffer does not contain the byte given back, so while one waits the span functions return
  // nothing and the caller has to fetch it with ReadChar.
  return IsDiskBlock(in, file) &&
         !(in.mem.Byte(Offset(file, fcb::kFlags)) & fcb::kPushedBackWaiting);
}

}  // namespace

std::span<const uint8_t> BufferedInput(Interp& in) {
  uint16_t file = in.mem.Word(fv::CurrentFile);
  if (!ReadsFromBuffer(in, file)) return {};
  return DiskBufferedInput(in, file);
}

std::span<const uint8_t> BufferedBytes(Interp& in) {
  uint16_t file = in.mem.Word(fv::CurrentFile);
  if (!ReadsFromBuffer(in, file)) return {};
  return DiskBufferedBytes(in, file);
}

// Makes no check of its own: the current file must be the disk file whose bytes BufferedInput or
// BufferedBytes has just handed out.
void TakeBufferedInput(Interp& in, uint16_t count) {
  DiskTakeBufferedInput(in, in.mem.Word(fv::CurrentFile), count);
}

void PushBackChar(Interp& in, uint8_t c) {
  uint16_t file = in.mem.Word(fv::CurrentFile);
  if (file == kConsoleFile || file == kPrinterFile) return;
  // There is room for one byte only; a second call before the next ReadChar replaces the first.
  in.mem.SetByte(Offset(file, fcb::kPushedBack), c);
  in.mem.SetByte(Offset(file, fcb::kFlags), fcb::kPushedBackWaiting);
}

uint8_t CurrentFileColumn(Interp& in) {
  uint16_t file = in.mem.Word(fv::CurrentFile);
  if (file == kConsoleFile) return ConsoleColumn(in);
  if (file == kPrinterFile) return PrinterColumn(in, 1);
  if (uint8_t device = DeviceOf(in, file); device != kDiskDevice) {
    // A device code that names no device (a block a program POKEd) stays at column 0.
    auto column = DeviceOperationsOf(device).column;
    return column ? column(in, file) : 0;
  }
  return in.mem.Byte(Offset(file, fcb::kColumn));
}

uint8_t CurrentFileWidth(Interp& in) {
  uint16_t file = in.mem.Word(fv::CurrentFile);
  if (file == kConsoleFile) return ConsoleWidth(in);
  if (file == kPrinterFile) return PrinterWidth(in, 1);
  if (uint8_t device = DeviceOf(in, file); device != kDiskDevice) {
    auto width = DeviceOperationsOf(device).width;
    return width ? width(in, file) : kNoWrapping;
  }
  return in.mem.Byte(Offset(file, fcb::kWidth));
}

void SelectFileNumber(Interp& in, int number, uint8_t requiredMode) {
  if (number == 0) RaiseError(in, kBadFileNumber);
  uint16_t block = OpenBlockOf(in, number);
  if (block == 0) RaiseError(in, kBadFileMode);
  uint8_t mode = in.mem.Byte(Offset(block, fcb::kMode));
  // Random mode satisfies either direction: with input (1) required, a block in mode 4 passes and
  // one in mode 2 fails. CurrentFile is set only after all checks, so an error leaves the
  // selection as it was.
  if (mode != requiredMode && mode != kModeRandom) RaiseError(in, kBadFileMode);
  in.mem.SetWord(fv::CurrentFile, block);
}

uint16_t FileBlockAddress(Interp& in, int number) {
  return BlockAddressOf(in, number);
}

void OpenFile(Interp& in, uint8_t number, uint8_t mode, uint16_t nameDescriptor,
              uint16_t recordLength) {
  const DataArea& m = in.mem;
  OpenGuard guard(in);
  std::array<uint8_t, 256> name{};
  uint8_t length = m.Byte(nameDescriptor);
  // The name is copied out because taking a block can move string space. A length byte is at most
  // 255, so the array always holds it.
  for (int i = 0; i < length; ++i) name[i] = m.Byte(Offset(m.Word(nameDescriptor + 1), i));
  uint8_t device = ParseFileSpec(in, name.data(), length);
  // This must precede the next test, since OpenBlockOf also returns 0 for a number out of range
  // and TakeBlock relies on a valid one.
  if (number > HighestFileNumber(in)) RaiseError(in, kBadFileNumber);
  if (OpenBlockOf(in, number) != 0) RaiseError(in, kFileAlreadyOpen);
  if (device != kDiskDevice) {
    if (mode == kModeAppend) mode = kModeOutput;
    DeviceOperationsOf(device).open(in, number, device, mode, recordLength);
    // From here the open counts as finished, and neither the guard nor EndIoStatement will release
    // the block.
    m.SetWord(fv::BlockBeingOpened, 0);
    ReleaseTemporary(in, nameDescriptor);
    return;
  }
  if (NormaliseFileName(in, name.data(), length, number == 0) || NormalisedNameEmpty(in))
    RaiseError(in, kBadFileName);
  if (recordLength == 0) recordLength = kDefaultRecordLength;
  // Computed in 32 bits so that an oversized record is caught: the default 128 gives 188 + 128 =
  // 316, while 65400 gives 65588 and is refused instead of being cut to 52.
  uint32_t size = fcb::kDiskBlockSize + (mode == kModeRandom ? recordLength : 0);
  if (size > 0xFFFF) RaiseError(in, kIllegalFunctionCall);
  uint16_t block = TakeBlock(in, number, static_cast<uint16_t>(size));
  m.SetByte(Offset(block, fcb::kDeviceCode), kDiskDevice);
  m.SetByte(Offset(block, fcb::kWidth), kNoWrapping);
  m.SetByte(Offset(block, fcb::kDataFlag), 1);
  if (mode == kModeRandom) m.SetWord(Offset(block, fcb::kRecordLength), recordLength);
  OpenDiskFile(in, block, mode);
  m.SetWord(fv::BlockBeingOpened, 0);
  ReleaseTemporary(in, nameDescriptor);
}

// Unlike SelectFileNumber, this accepts file 0 and any open mode.
void SelectFile(Interp& in, uint8_t number) {
  uint16_t block = OpenBlockOf(in, number);
  if (block == 0) RaiseError(in, kBadFileNumber);
  in.mem.SetWord(fv::CurrentFile, block);
}

void CloseFile(Interp& in, int number) {
  const DataArea& m = in.mem;
  uint8_t keep = m.Byte(fv::FileKeepFlags);
  if (keep & kKeepAllFiles) return;
  if (number == 0 && (keep & kKeepFileZero)) return;
  uint16_t block = OpenBlockOf(in, number);
  if (block == 0) return;
  // Done before the close, so that no error path leaves the current file pointing at a freed
  // block.
  if (m.Word(fv::CurrentFile) == block) m.SetWord(fv::CurrentFile, kConsoleFile);
  uint8_t device = DeviceOf(in, block);
  if (device == kDiskDevice) {
    try {
      CloseDiskFile(in, block);
    } catch (const BasicError&) {
      // The file is closed all the same, as DOS closes a handle whose last write failed, so
      // that the next CLOSE, END or SYSTEM does not meet the same error again.
      if (OpenBlockOf(in, number) == block) {
        // Skipped if the failed close already freed the block. The handle is read before
        // FreeBlock, which may move other memory over an on-demand block.
        in.files.dos.Close(m.Word(Offset(block, fcb::kHandle)));
        FreeBlock(in, block);
      }
      throw;
    }
  } else if (auto close = DeviceOperationsOf(device).close) {
    // The file is closed even when the device reports an error on the way.
    try {
      close(in, block);
    } catch (const BasicError&) {
      FreeBlock(in, block);
      throw;
    }
  }
  FreeBlock(in, block);
}

void CloseAllFiles(Interp& in) {
  // An error ends the loop and leaves the lower-numbered files open; CloseAllFilesAtExit carries
  // on instead. With no blocks the highest number is -1 and nothing runs.
  for (int number = HighestFileNumber(in); number >= 0; --number) CloseFile(in, number);
}

uint8_t CloseAllFilesAtExit(Interp& in) {
  uint8_t firstError = 0;
  for (int number = HighestFileNumber(in); number >= 0; --number) {
    try {
      CloseFile(in, number);
    } catch (const BasicError& error) {
      if (firstError == 0) firstError = error.number;
    }
  }
  return firstError;
}

void EndIoStatement(Interp& in) {
  // Comes before the keep test, so a half-opened block is released even when file 0 is to stay
  // open.
  ReleaseBlockBeingOpened(in);
  if (in.mem.Byte(fv::FileKeepFlags) & kKeepFileZero) return;
  // File 0 is open only while a program file is read or written.
  if (OpenBlockOf(in, 0) != 0) CloseFile(in, 0);
  in.mem.SetWord(fv::CurrentFile, kConsoleFile);
}

void EndAbandonedIoStatement(Interp& in) {
  try {
    EndIoStatement(in);
  } catch (const BasicError&) {
    // CloseFile has closed the failing file all the same; the rest of the clean-up runs again.
    try {
      // The first pass cleared BlockBeingOpened before anything could fail, so this one can get as
      // far as reselecting the console.
      EndIoStatement(in);
    } catch (const BasicError&) {
    }
  }
}

uint16_t TakeDeviceBlock(Interp& in, uint8_t number, uint8_t device, uint8_t mode,
                         uint8_t acceptedModes, uint16_t size, uint8_t width, uint8_t column) {
  // Modes are single bits, so acceptedModes is a mask: input and output give 3, and random (4)
  // fails against it before any block is taken.
  if (!(mode & acceptedModes)) RaiseError(in, kBadFileMode);
  uint16_t block = TakeBlock(in, number, size);
  const DataArea& m = in.mem;
  m.SetByte(Offset(block, fcb::kDeviceCode), device);
  m.SetByte(Offset(block, fcb::kWidth), width);
  m.SetByte(Offset(block, fcb::kColumn), column);
  m.SetByte(Offset(block, fcb::kDataFlag), 1);
  // A nonzero mode is what makes OpenBlockOf see the block as open, while BlockBeingOpened still
  // covers it until OpenFile finishes.
  m.SetByte(Offset(block, fcb::kMode), mode);
  return block;
}

void InitialiseFiles(Interp& in) {
  const DataArea& m = in.mem;
  InitialisePrinters(in);
  InitialiseSerialPorts(in);
  m.SetWord(fv::CurrentFile, kConsoleFile);
  m.SetWord(fv::BlockBeingOpened, 0);
  m.SetWord(fv::FileBlockList, 0);
  m.SetWord(fv::ErdevValue, 0);
  ClearDeviceError(in);
}

}  // namespace okb
