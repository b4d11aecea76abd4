// The disk device's operations on a file control block.
#pragma once

#include <cstdint>
#include <span>

#include "base/data_area.h"

namespace okb {

struct Interp;

// Disk files: the disk device's operations on a file control block, over the host DOS layer.
// Sequential files move through the block's 128-byte buffer; random files through its record
// buffer.

inline uint32_t BlockLong(const DataArea& m, uint16_t address) {
  return m.Word(address) | static_cast<uint32_t>(m.Word(Offset(address, 2))) << 16;
}
inline void SetBlockLong(const DataArea& m, uint16_t address, uint32_t value) {
  m.SetWord(address, static_cast<uint16_t>(value));
  m.SetWord(Offset(address, 2), static_cast<uint16_t>(value >> 16));
}

// Opens the disk name in DosPathBuffer/NormalisedName (already normalised) on the taken
// block in `mode` (kModeInput, kModeOutput, kModeAppend, kModeRandom).
void OpenDiskFile(Interp& in, uint16_t block, uint8_t mode);

// Writes the end-of-file byte of an output file and what the buffer holds, then closes the
// handle. The block itself is freed by the caller.
void CloseDiskFile(Interp& in, uint16_t block);

// Next byte of a sequential input file or of the record buffer; -1 at the end of the file.
int DiskReadChar(Interp& in, uint16_t block);
// Puts one byte into the output buffer or the record buffer.
void DiskWriteChar(Interp& in, uint16_t block, uint8_t c);
// Puts `count` bytes into the output buffer, leaving the block as that many DiskWriteChar calls
// would: the column, the buffer with its index and flag, the position and length, each full
// buffer written out as it fills.
void DiskWriteBytes(Interp& in, uint16_t block, const uint8_t* bytes, uint32_t count);
// The bytes the next DiskReadChar calls of a sequential file return from its buffer as it
// stands (up to the end of what it holds, or to an end-of-file byte); empty when the next call
// would refill it, end the file or read a record. DiskTakeBufferedInput then moves past `count`
// of them, as that many DiskReadChar calls do.
std::span<const uint8_t> DiskBufferedInput(Interp& in, uint16_t block);
// The same bytes up to the end of what the buffer holds, an end-of-file byte among them, for a
// caller that takes no control character.
std::span<const uint8_t> DiskBufferedBytes(Interp& in, uint16_t block);
void DiskTakeBufferedInput(Interp& in, uint16_t block, uint16_t count);
// EOF(n) of a disk file.
bool DiskAtEnd(Interp& in, uint16_t block);

// Block transfers of program files: reads up to `bytes.size()` bytes (the buffered ones first) and
// returns how many arrived; writes them all through the buffer.
uint32_t DiskBlockRead(Interp& in, uint16_t block, std::span<uint8_t> bytes);
void DiskBlockWrite(Interp& in, uint16_t block, std::span<const uint8_t> bytes);

// GET and PUT of record `record` (1-based) of a random file.
void DiskGetRecord(Interp& in, uint16_t block, uint32_t record);
void DiskPutRecord(Interp& in, uint16_t block, uint32_t record);

// True when another open disk block than `except` holds the 12-character name in
// NormalisedName.
bool DiskNameOpen(Interp& in, uint16_t except);

}  // namespace okb
