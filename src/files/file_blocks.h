// Where the file control blocks live.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "files/file_control_block.h"

namespace okb {

// Where the file control blocks live: slot n of the array laid out at start-up, or (under
// the on-demand option) a block made when file n is opened and given back when it is closed.

// The highest file number (the /F value); -1 when there are no blocks at all.
inline int HighestFileNumber(Interp& in) {
  return static_cast<int>(in.mem.Byte(fv::FileBlockCount)) - 1;
}

// The block of file n made on demand (behind its header), 0 if there is none.
uint16_t FindOnDemandBlock(Interp& in, int number);

// The block VARPTR(#n) reports: the slot of file n, or its on-demand block; 0 if none. Inline
// with OpenBlockOf: every I/O statement asks for its file's block and for file 0's.
inline uint16_t BlockAddressOf(Interp& in, int number) {
  const DataArea& m = in.mem;
  if (number < 0 || number > HighestFileNumber(in)) return 0;
  if (m.Byte(fv::FileBlocksPreallocated) == 0) return FindOnDemandBlock(in, number);
  return static_cast<uint16_t>(m.Word(fv::FileBlocksStart) + number * m.Word(fv::FileBlockSize));
}

// The block of file n while it is open, else 0.
inline uint16_t OpenBlockOf(Interp& in, int number) {
  uint16_t block = BlockAddressOf(in, number);
  return block != 0 && in.mem.Byte(static_cast<uint16_t>(block + fcb::kMode)) != kModeFree ? block
                                                                                           : 0;
}

// Takes a block of `size` bytes for file n (n within range and not open), zeroes it from
// offset 1 on and records it as the block being opened. Raises "Illegal function call" when
// the slot is too small, "Out of memory" when an on-demand block does not fit.
uint16_t TakeBlock(Interp& in, uint8_t number, uint16_t size);

// Marks the block free (mode 0) or gives an on-demand block's memory back.
void FreeBlock(Interp& in, uint16_t block);

}  // namespace okb
