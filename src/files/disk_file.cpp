// Disk files: opening, buffered reads and writes, records and positions over the host DOS layer.
#include "files/disk_file.h"

#include <cstring>

#include "base/dos_services.h"
#include "base/errors.h"
#include "base/interp.h"
#include "files/dos_errors.h"
#include "files/file_blocks.h"
#include "files/file_control_block.h"
#include "files/file_names.h"
#include "files/file_variables.h"

namespace okb {

namespace {

// Carries out disk file operations on a control block in the interpreter's data area, which holds
// the handle, mode, position, length and buffers. Opening fills in those fields and, for input,
// loads the first buffer. Sequential reads and writes then work through that buffer, refilling or
// flushing it when the index reaches its end, while random files use a record buffer that GET and
// PUT move to and from disk. Reading, end testing and block transfers share the buffer index, data
// flag and short-read flag. Closing writes out what is still buffered before the handle goes.
constexpr uint8_t kEndOfFile = 0x1A;

// Copies the path up to its zero byte, so the result stays good when a later normalisation
// overwrites the buffer.
std::string DosPath(Interp& in) {
  return std::string(reinterpret_cast<const char*>(in.mem.At(fv::DosPathBuffer)));
}

int HandleOf(Interp& in, uint16_t block) {
  return in.mem.Word(Offset(block, fcb::kHandle));
}

bool IsCharacterDevice(Interp& in, uint16_t block) {
  return in.mem.Byte(Offset(block, fcb::kCharacterDevice)) & fcb::kCharacterDeviceFlag;
}

// A short write: the block is given up and its handle closed, keeping what reached the disk.
[[noreturn]] void FailDiskFull(Interp& in, uint16_t block) {
  // The handle is stored in the block, so it has to be closed before the block is freed. The
  // current-file word is cleared too, or later output would still be aimed at the freed block.
  in.files.dos.Close(HandleOf(in, block));
  if (in.mem.Word(fv::CurrentFile) == block) in.mem.SetWord(fv::CurrentFile, 0);
  FreeBlock(in, block);
  RaiseError(in, kDiskFull);
}

void WriteBytes(Interp& in, uint16_t block, std::span<const uint8_t> bytes) {
  uint32_t count = static_cast<uint32_t>(bytes.size());
  uint32_t done = 0;
  // DOS can fail in two ways here: an error code, raised as a file error with the block kept, or
  // success with fewer bytes taken than asked, which means the disk is full and costs the file its
  // block.
  int error = in.files.dos.Write(HandleOf(in, block), bytes.data(), count, &done);
  if (error != 0) RaiseFileError(in, error);
  if (done < count) FailDiskFull(in, block);
}

// Writes the sequential buffer out and counts the block.
void FlushBuffer(Interp& in, uint16_t block) {
  const DataArea& m = in.mem;
  uint16_t used = m.Word(Offset(block, fcb::kBufferIndex));
  if (used == 0) return;
  // The index and flag are cleared before the write, which may raise an error and not come back.
  // The buffer then already counts as empty, so a later close does not send the same bytes again.
  // The length to write was saved in `used` beforehand.
  m.SetWord(Offset(block, fcb::kBufferIndex), 0);
  m.SetByte(Offset(block, fcb::kDataFlag), 0);
  m.SetWord(Offset(block, fcb::kBlockCount),
            static_cast<uint16_t>(m.Word(Offset(block, fcb::kBlockCount)) + 1));
  WriteBytes(in, block, m.Span(Offset(block, fcb::kBuffer), used));
}

// Reads the next buffer of an input file; false when nothing more arrived.
bool RefillBuffer(Interp& in, uint16_t block) {
  const DataArea& m = in.mem;
  // Both flags stop further reading: a short read has already shown that the file has no more, and
  // a zero data flag marks an end already met. Clearing the data flag here makes DiskReadChar and
  // DiskAtEnd report the end without coming back.
  if (m.Byte(Offset(block, fcb::kShortRead)) || m.Byte(Offset(block, fcb::kDataFlag)) == 0) {
    m.SetByte(Offset(block, fcb::kDataFlag), 0);
    return false;
  }
  uint16_t wanted = m.Word(Offset(block, fcb::kBufferSize));
  m.SetWord(Offset(block, fcb::kBlockCount),
            static_cast<uint16_t>(m.Word(Offset(block, fcb::kBlockCount)) + 1));
  m.Fill(Offset(block, fcb::kBuffer), 0, fcb::kSequentialBufferSize);
  uint32_t got = 0;
  std::span<uint8_t> buffer = m.Span(Offset(block, fcb::kBuffer), wanted);
  CheckFileCall(in, in.files.dos.Read(HandleOf(in, block), buffer.data(),
                                      static_cast<uint32_t>(buffer.size()), &got));
  m.SetWord(Offset(block, fcb::kBytesInBuffer), static_cast<uint16_t>(got));
  m.SetWord(Offset(block, fcb::kBufferIndex), 0);
  // The flag doubles as the count of bytes that arrived, so an empty read leaves it zero, which
  // means end of file. With the 128-byte buffer the count fits in one byte.
  m.SetByte(Offset(block, fcb::kDataFlag), static_cast<uint8_t>(got));
  m.SetByte(Offset(block, fcb::kDataFlagCopy), static_cast<uint8_t>(got));
  // If 40 of 128 bytes arrive, those 40 are still delivered; the mark makes the next refill return
  // false without asking DOS again.
  if (got < wanted) m.SetByte(Offset(block, fcb::kShortRead), 1);
  return got != 0;
}

// Reading moves the position only; a GET past the end leaves the file as long as it was.
void AdvanceReadPosition(Interp& in, uint16_t block, uint32_t count) {
  const DataArea& m = in.mem;
  SetBlockLong(m, Offset(block, fcb::kPosition),
               BlockLong(m, Offset(block, fcb::kPosition)) + count);
}

// Writing past the end lengthens the file.
void AdvanceWritePosition(Interp& in, uint16_t block, uint32_t count) {
  const DataArea& m = in.mem;
  AdvanceReadPosition(in, block, count);
  uint32_t position = BlockLong(m, Offset(block, fcb::kPosition));
  // With a length of 256, a write ending at 300 makes the length 300, while one ending at 200
  // leaves it at 256.
  if (position > BlockLong(m, Offset(block, fcb::kFileLength)))
    SetBlockLong(m, Offset(block, fcb::kFileLength), position);
}

void SeekTo(Interp& in, uint16_t block, uint32_t position) {
  uint32_t reached = 0;
  CheckFileCall(in,
                in.files.dos.Seek(HandleOf(in, block), DosSeek::kFromStart, position, &reached));
  // Recorded after the seek has succeeded, so a failed seek leaves the old position in the block.
  SetBlockLong(in.mem, Offset(block, fcb::kPosition), position);
}

// Append: the first 1Ah among the last 128 bytes, or the end, is where writing goes on.
uint32_t FindAppendPosition(Interp& in, uint16_t block, uint32_t length) {
  // A 300-byte file is searched from 172 and a 100-byte file from 0, so the read never asks for
  // more than `tail` holds.
  uint32_t from = length > fcb::kSequentialBufferSize ? length - fcb::kSequentialBufferSize : 0;
  SeekTo(in, block, from);
  uint8_t tail[fcb::kSequentialBufferSize];
  uint32_t got = 0;
  CheckFileCall(in, in.files.dos.Read(HandleOf(in, block), tail, length - from, &got));
  for (uint32_t i = 0; i < got; ++i) {
    // In the 300-byte case a mark at index 5 gives 177, and new output then overwrites the mark.
    // The read has moved the DOS file pointer, so the caller must seek to the result.
    if (tail[i] == kEndOfFile) return from + i;
  }
  return length;
}

// Positions the file at the start of `record` (from 1) with the record buffer reset;
// returns the record length.
uint16_t StartRecord(Interp& in, uint16_t block, uint32_t record) {
  const DataArea& m = in.mem;
  uint16_t length = m.Word(Offset(block, fcb::kRecordLength));
  // Record 3 of 128-byte records starts at byte 256. The number must be at least 1, since 0 would
  // wrap round in the unsigned subtraction.
  SeekTo(in, block, (record - 1) * length);
  m.SetWord(Offset(block, fcb::kBufferIndex), 0);
  m.SetWord(Offset(block, fcb::kRecordFill), 0);
  return length;
}

}  // namespace

bool DiskNameOpen(Interp& in, uint16_t except) {
  const DataArea& m = in.mem;
  // Number 0 is searched as well. A caller with no block of its own passes 0 as `except`, which
  // excludes nothing because empty numbers are skipped anyway.
  for (int n = 0; n <= HighestFileNumber(in); ++n) {
    uint16_t other = OpenBlockOf(in, n);
    if (other == 0 || other == except || m.Byte(Offset(other, fcb::kDeviceCode)) != kDiskDevice)
      continue;
    if (std::memcmp(m.At(Offset(other, fcb::kFileName)), m.At(fv::NormalisedName),
                    fv::kNormalisedNameSize) == 0)
      return true;
  }
  return false;
}

void OpenDiskFile(Interp& in, uint16_t block, uint8_t mode) {
  const DataArea& m = in.mem;
  DosServices& dos = in.files.dos;
  std::string path = DosPath(in);
  int handle = 0;
  if (mode == kModeReplace) {
    if (DiskNameOpen(in, block)) RaiseError(in, kFileAlreadyOpen);
    // The replacement's handle stays in use, unlike the create, close and open of plain output.
    // From here on the file is treated as an output file.
    CheckFileCall(in, dos.CreateReplacement(path, &handle, in.files.longName));
    mode = kModeOutput;
  } else {
    // A second pass happens just for an append to a missing file, which starts again as output so
    // that the open-name check and the creation are done for it too.
    for (;;) {
      if (mode == kModeOutput) {
        // Creating and closing at once truncates an existing file.
        if (DiskNameOpen(in, block)) RaiseError(in, kFileAlreadyOpen);
        CheckFileCall(in, dos.Create(path, &handle, in.files.longName));
        dos.Close(handle);
      }
      // Input files are opened for reading only, so read-only host files can be read.
      DosAccess access = mode == kModeInput ? DosAccess::kRead : DosAccess::kReadWrite;
      int error = dos.Open(path, access, &handle, in.files.longName);
      if (error == kDosFileNotFound && mode == kModeAppend) {
        mode = kModeOutput;
        continue;
      }
      // A missing random file is created, then opened again with the access wanted. A missing
      // input file falls through to the check below and raises the error.
      if (error == kDosFileNotFound && mode == kModeRandom) {
        CheckFileCall(in, dos.Create(path, &handle, in.files.longName));
        dos.Close(handle);
        error = dos.Open(path, access, &handle, in.files.longName);
      }
      CheckFileCall(in, error);
      break;
    }
  }
  m.SetWord(Offset(block, fcb::kHandle), static_cast<uint16_t>(handle));
  m.Move(Offset(block, fcb::kFileName), fv::NormalisedName, fv::kNormalisedNameSize);
  uint16_t date = 0, time = 0;
  dos.GetFileDateTime(handle, &date, &time);
  m.SetWord(Offset(block, fcb::kFileDate), date);
  m.SetWord(Offset(block, fcb::kFileTime), time);
  // Append is stored as output, so writing and closing have a single mode to test. The local
  // `mode` keeps the difference for choosing the start position below.
  m.SetByte(Offset(block, fcb::kMode), mode == kModeAppend ? kModeOutput : mode);
  // Starts at zero, so if the device query sets nothing the handle is treated as an ordinary disk
  // file.
  uint16_t info = 0;
  dos.DeviceInformation(handle, &info);
  if (info & kDosCharacterDevice) {
    if (mode == kModeInput) RaiseError(in, kBadFileMode);
    m.SetByte(Offset(block, fcb::kCharacterDevice), fcb::kCharacterDeviceFlag);
    // A one-byte buffer makes DiskWriteChar flush after each character, so output reaches the
    // device without delay.
    m.SetWord(Offset(block, fcb::kBufferSize), 1);
    m.SetWord(Offset(block, fcb::kBytesInBuffer), 1);
    SetBlockLong(m, Offset(block, fcb::kFileLength), 1);
    return;
  }
  uint32_t length = 0;
  // Seeking to the end is how the length is found. It also moves the DOS file pointer, so each
  // branch below has to seek again before data is transferred.
  CheckFileCall(in, dos.Seek(handle, DosSeek::kFromEnd, 0, &length));
  SetBlockLong(m, Offset(block, fcb::kFileLength), length);
  m.SetWord(Offset(block, fcb::kBufferSize), fcb::kSequentialBufferSize);
  m.SetWord(Offset(block, fcb::kBytesInBuffer), fcb::kSequentialBufferSize);
  if (mode == kModeAppend) {
    uint32_t position = FindAppendPosition(in, block, length);
    SeekTo(in, block, position);
    m.SetByte(Offset(block, fcb::kColumn), 0);
    return;
  }
  SeekTo(in, block, 0);
  if (mode == kModeRandom) {
    // The record length must already be in the block. It becomes the buffer size, and the record
    // buffer is cleared so that no old bytes show before the first GET.
    uint16_t recordLength = m.Word(Offset(block, fcb::kRecordLength));
    m.Fill(Offset(block, fcb::kRecordBuffer), 0, recordLength);
    m.SetWord(Offset(block, fcb::kBufferSize), recordLength);
    m.SetWord(Offset(block, fcb::kBytesInBuffer), recordLength);
  } else if (mode == kModeInput) {
    m.SetWord(Offset(block, fcb::kBufferIndex), 0);
    m.SetWord(Offset(block, fcb::kBytesInBuffer), 0);
    // The first buffer is loaded now because DiskReadChar and DiskAtEnd take a zero data flag as
    // the end. An empty file is therefore at its end straight after opening. The block must arrive
    // with a nonzero data flag and no short-read mark, or nothing is read.
    RefillBuffer(in, block);
  }
}

void CloseDiskFile(Interp& in, uint16_t block) {
  const DataArea& m = in.mem;
  if (m.Byte(Offset(block, fcb::kMode)) == kModeOutput) {
    // The end byte goes through the normal path and may fill the buffer: after 127 waiting bytes
    // it is the 128th and is flushed at once, and the flush below then finds nothing to do.
    if (!IsCharacterDevice(in, block)) DiskWriteChar(in, block, kEndOfFile);
    FlushBuffer(in, block);
  }
  in.files.dos.Close(HandleOf(in, block));
}

int DiskReadChar(Interp& in, uint16_t block) {
  const DataArea& m = in.mem;
  uint16_t index = m.Word(Offset(block, fcb::kBufferIndex));
  if (m.Byte(Offset(block, fcb::kMode)) == kModeRandom) {
    // The limit is the record length, and reading does not go on to the next record by itself: GET
    // has to load it and reset the index.
    if (index >= m.Word(Offset(block, fcb::kRecordLength))) RaiseError(in, kFieldOverflow);
    m.SetWord(Offset(block, fcb::kBufferIndex), static_cast<uint16_t>(index + 1));
    return m.Byte(static_cast<uint16_t>(block + fcb::kRecordBuffer + index));
  }
  if (m.Byte(Offset(block, fcb::kDataFlag)) == 0) return -1;
  // The end of the buffer is not yet the end of the file. RefillBuffer sets the stored index to
  // zero, and the local copy must follow it.
  if (index >= m.Word(Offset(block, fcb::kBytesInBuffer))) {
    if (!RefillBuffer(in, block)) return -1;
    index = 0;
  }
  uint8_t c = m.Byte(static_cast<uint16_t>(block + fcb::kBuffer + index));
  if (c == kEndOfFile && !IsCharacterDevice(in, block) && !m.Byte(Offset(block, fcb::kBinary))) {
    // The end-of-file byte ends the file for good and is not delivered.
    m.SetByte(Offset(block, fcb::kDataFlag), 0);
    return -1;
  }
  m.SetWord(Offset(block, fcb::kBufferIndex), static_cast<uint16_t>(index + 1));
  AdvanceReadPosition(in, block, 1);
  return c;
}

void DiskWriteChar(Interp& in, uint16_t block, uint8_t c) {
  const DataArea& m = in.mem;
  uint16_t index = m.Word(Offset(block, fcb::kBufferIndex));
  uint8_t column = m.Byte(Offset(block, fcb::kColumn));
  // A carriage return goes back to column 0, other control characters leave the column alone, and
  // the 8-bit count wraps from 255 to 0.
  if (c == '\r') {
    column = 0;
  } else if (c >= 0x20) {
    ++column;
  }
  if (m.Byte(Offset(block, fcb::kMode)) == kModeRandom) {
    // Checked before anything is stored, so a character that does not fit changes neither the
    // record nor the column. Position and length are left to PUT, which does the disk write.
    if (index >= m.Word(Offset(block, fcb::kRecordLength))) RaiseError(in, kFieldOverflow);
    m.SetByte(static_cast<uint16_t>(block + fcb::kRecordBuffer + index), c);
    m.SetWord(Offset(block, fcb::kBufferIndex), static_cast<uint16_t>(index + 1));
    m.SetWord(Offset(block, fcb::kRecordFill), static_cast<uint16_t>(index + 1));
    m.SetByte(Offset(block, fcb::kColumn), column);
    return;
  }
  m.SetByte(Offset(block, fcb::kColumn), column);
  m.SetByte(static_cast<uint16_t>(block + fcb::kBuffer + index), c);
  ++index;
  m.SetWord(Offset(block, fcb::kBufferIndex), index);
  m.SetByte(Offset(block, fcb::kDataFlag), static_cast<uint8_t>(index));
  // Position and length count bytes as they enter the buffer, not when they reach the disk, so
  // FlushBuffer must not count them again.
  AdvanceWritePosition(in, block, 1);
  if (index >= m.Word(Offset(block, fcb::kBufferSize))) FlushBuffer(in, block);
}

void DiskWriteBytes(Interp& in, uint16_t block, const uint8_t* bytes, uint32_t count) {
  const DataArea& m = in.mem;
  // A record, a block at the top of the area, a buffer a program has POKEd out of shape or a
  // position about to wrap takes the byte-by-byte way.
  if (m.Byte(Offset(block, fcb::kMode)) == kModeRandom ||
      uint32_t{block} + fcb::kRecordBuffer > DataArea::kSize) {
    for (uint32_t i = 0; i < count; ++i) DiskWriteChar(in, block, bytes[i]);
    return;
  }
  uint8_t* fields = m.At(block);
  while (count > 0) {
    uint16_t index, size;
    uint32_t position, length;
    // The fields are copied with memcpy because they may lie at odd addresses. They are read
    // afresh on each pass, since DiskWriteChar and FlushBuffer change them in between.
    std::memcpy(&index, fields + fcb::kBufferIndex, 2);
    std::memcpy(&size, fields + fcb::kBufferSize, 2);
    std::memcpy(&position, fields + fcb::kPosition, 4);
    // With index 120, size 128 and 20 bytes to go, the chunk is 8; the buffer is flushed and the
    // other 12 go in on the next pass. If the index is past the size the subtraction wraps, but
    // the next test then leaves the chunk unused.
    uint32_t chunk = count < uint32_t{size} - index ? count : uint32_t{size} - index;
    // `~chunk` is the highest position that can take the chunk without passing 32 bits. One byte
    // goes the slow way, then the loop tries the fast way again.
    if (index >= size || size > fcb::kSequentialBufferSize || position > ~chunk) {
      DiskWriteChar(in, block, *bytes++);
      --count;
      continue;
    }
    uint8_t column = fields[fcb::kColumn];
    uint8_t* buffer = fields + fcb::kBuffer + index;
    for (uint32_t i = 0; i < chunk; ++i) {
      uint8_t c = bytes[i];
      buffer[i] = c;
      column = c == '\r' ? 0 : static_cast<uint8_t>(column + (c >= 0x20));
    }
    fields[fcb::kColumn] = column;
    index = static_cast<uint16_t>(index + chunk);
    // Must be stored before the flush, because FlushBuffer takes the number of bytes to write from
    // the block and not from this local.
    std::memcpy(fields + fcb::kBufferIndex, &index, 2);
    fields[fcb::kDataFlag] = static_cast<uint8_t>(index);
    position += chunk;
    std::memcpy(fields + fcb::kPosition, &position, 4);
    std::memcpy(&length, fields + fcb::kFileLength, 4);
    if (position > length) std::memcpy(fields + fcb::kFileLength, &position, 4);
    bytes += chunk;
    count -= chunk;
    if (index >= size) FlushBuffer(in, block);
  }
}

std::span<const uint8_t> DiskBufferedBytes(Interp& in, uint16_t block) {
  const DataArea& m = in.mem;
  if (uint32_t{block} + fcb::kRecordBuffer > DataArea::kSize) return {};
  const uint8_t* fields = m.At(block);
  uint16_t index, held;
  std::memcpy(&index, fields + fcb::kBufferIndex, 2);
  std::memcpy(&held, fields + fcb::kBytesInBuffer, 2);
  // The last test keeps the whole span inside the data area, since a plain pointer does not wrap
  // round as the 16-bit addresses do.
  if (fields[fcb::kMode] == kModeRandom || fields[fcb::kDataFlag] == 0 || index >= held ||
      uint32_t{block} + fcb::kBuffer + held > DataArea::kSize)
    return {};
  // With index 100 and 128 bytes held, the result is the last 28. It points into the block itself,
  // so it holds good until the buffer is refilled.
  return {fields + fcb::kBuffer + index, static_cast<size_t>(held - index)};
}

std::span<const uint8_t> DiskBufferedInput(Interp& in, uint16_t block) {
  std::span<const uint8_t> bytes = DiskBufferedBytes(in, block);
  if (bytes.empty()) return bytes;
  // If the mark is the very first byte the result is empty, which sends the caller to
  // DiskReadChar, where the end is recorded.
  const void* end = std::memchr(bytes.data(), kEndOfFile, bytes.size());
  if (end == nullptr) return bytes;
  const uint8_t* fields = in.mem.At(block);
  if ((fields[fcb::kCharacterDevice] & fcb::kCharacterDeviceFlag) || fields[fcb::kBinary]) {
    return bytes;
  }
  return bytes.first(static_cast<size_t>(static_cast<const uint8_t*>(end) - bytes.data()));
}

void DiskTakeBufferedInput(Interp& in, uint16_t block, uint16_t count) {
  // The bytes came from DiskBufferedInput: the block lies below the top of the area.
  uint8_t* fields = in.mem.At(block);
  uint16_t index;
  uint32_t position;
  std::memcpy(&index, fields + fcb::kBufferIndex, 2);
  std::memcpy(&position, fields + fcb::kPosition, 4);
  // No bound is checked, so `count` must not exceed the span just handed out. Taking all of it
  // leaves the index at the held count, and the next read refills.
  index = static_cast<uint16_t>(index + count);
  position += count;
  std::memcpy(fields + fcb::kBufferIndex, &index, 2);
  std::memcpy(fields + fcb::kPosition, &position, 4);
}

bool DiskAtEnd(Interp& in, uint16_t block) {
  const DataArea& m = in.mem;
  uint8_t mode = m.Byte(Offset(block, fcb::kMode));
  if (mode == kModeOutput) {
    // An output device counts as being at its end, while testing an output file on disk is an
    // error.
    if (IsCharacterDevice(in, block)) return true;
    RaiseError(in, kBadFileMode);
  }
  // For a random file the end means that the last GET got less than a full record.
  if (mode == kModeRandom) return m.Byte(Offset(block, fcb::kShortRead)) != 0;
  if (m.Byte(Offset(block, fcb::kDataFlag)) == 0) return true;
  uint16_t index = m.Word(Offset(block, fcb::kBufferIndex));
  if (index >= m.Word(Offset(block, fcb::kBytesInBuffer))) {
    // Testing for the end may itself read the disk, because an exhausted buffer does not tell
    // whether more follows. The byte found is looked at but not taken, so the next read still
    // returns it.
    if (!RefillBuffer(in, block)) return true;
    index = 0;
  }
  return m.Byte(static_cast<uint16_t>(block + fcb::kBuffer + index)) == kEndOfFile &&
         !m.Byte(Offset(block, fcb::kBinary));
}

uint32_t DiskBlockRead(Interp& in, uint16_t block, std::span<uint8_t> bytes) {
  const DataArea& m = in.mem;
  uint32_t count = static_cast<uint32_t>(bytes.size());
  uint32_t done = 0;
  // A byte that was pushed back comes before the buffered ones, and its flag is cleared so that it
  // is delivered once.
  if (count > 0 && (m.Byte(Offset(block, fcb::kFlags)) & fcb::kPushedBackWaiting)) {
    m.SetByte(Offset(block, fcb::kFlags), 0);
    bytes[done++] = m.Byte(Offset(block, fcb::kPushedBack));
  }
  uint16_t index = m.Word(Offset(block, fcb::kBufferIndex));
  uint16_t held = m.Word(Offset(block, fcb::kBytesInBuffer));
  while (done < count && index < held) {
    bytes[done++] = m.Byte(static_cast<uint16_t>(block + fcb::kBuffer + index++));
  }
  m.SetWord(Offset(block, fcb::kBufferIndex), index);
  // With 28 bytes buffered and 500 wanted, the other 472 are read straight into the caller's
  // memory. The DOS file pointer already stands after the buffered part, so the order holds.
  if (done < count && !m.Byte(Offset(block, fcb::kShortRead))) {
    uint32_t got = 0;
    CheckFileCall(in,
                  in.files.dos.Read(HandleOf(in, block), bytes.data() + done, count - done, &got));
    if (got < count - done) m.SetByte(Offset(block, fcb::kShortRead), 1);
    done += got;
  }
  AdvanceReadPosition(in, block, done);
  return done;
}

void DiskBlockWrite(Interp& in, uint16_t block, std::span<const uint8_t> bytes) {
  // Waiting bytes must go out first to keep the file in order; the new ones then go to DOS
  // directly. Flushed bytes were counted on entering the buffer, so the position moves by the new
  // ones alone.
  FlushBuffer(in, block);
  WriteBytes(in, block, bytes);
  AdvanceWritePosition(in, block, static_cast<uint32_t>(bytes.size()));
}

void DiskGetRecord(Interp& in, uint16_t block, uint32_t record) {
  const DataArea& m = in.mem;
  uint16_t length = StartRecord(in, block, record);
  // Clearing first means a partial record ends in zeros and not in the previous record's data.
  m.Fill(Offset(block, fcb::kRecordBuffer), 0, length);
  uint32_t got = 0;
  std::span<uint8_t> buffer = m.Span(Offset(block, fcb::kRecordBuffer), length);
  CheckFileCall(in, in.files.dos.Read(HandleOf(in, block), buffer.data(),
                                      static_cast<uint32_t>(buffer.size()), &got));
  // In a 300-byte file with 128-byte records, record 3 starts at 256 and gets 44 bytes, so
  // DiskAtEnd becomes true. A later full GET clears the mark again.
  m.SetByte(Offset(block, fcb::kShortRead), got < length ? 1 : 0);
  AdvanceReadPosition(in, block, got);
}

void DiskPutRecord(Interp& in, uint16_t block, uint32_t record) {
  const DataArea& m = in.mem;
  uint16_t length = StartRecord(in, block, record);
  // The whole record is written however little of it was filled. Putting record 3 of 128 bytes
  // leaves the position at 384 and the file at least that long.
  WriteBytes(in, block, m.Span(Offset(block, fcb::kRecordBuffer), length));
  AdvanceWritePosition(in, block, length);
}

}  // namespace okb
