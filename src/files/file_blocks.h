// Where the file control blocks live.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Where the file control blocks live: slot n of the array laid out at start-up, or (under
// the on-demand option) a block made when file n is opened and given back when it is closed.

// The highest file number (the /F value); -1 when there are no blocks at all.
int HighestFileNumber(Interp& in);

// The block of file n while it is open, else 0.
uint16_t OpenBlockOf(Interp& in, int number);

// The block VARPTR(#n) reports: the slot of file n, or its on-demand block; 0 if none.
uint16_t BlockAddressOf(Interp& in, int number);

// Takes a block of `size` bytes for file n (n within range and not open), zeroes it from
// offset 1 on and records it as the block being opened. Raises "Illegal function call" when
// the slot is too small, "Out of memory" when an on-demand block does not fit.
uint16_t TakeBlock(Interp& in, uint8_t number, uint16_t size);

// Marks the block free (mode 0) or gives an on-demand block's memory back.
void FreeBlock(Interp& in, uint16_t block);

}  // namespace okb
