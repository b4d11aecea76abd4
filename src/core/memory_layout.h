#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The regions of the data area and the resets that RUN, CLEAR, NEW, LOAD, CHAIN and errors
// perform on them. Every allocation passes one of the two memory checks first.

// Lays out the file blocks, the program text start, the stack and string space below
// `provisionalTop` (the top of memory start-up found). Raises "Out of memory" when the
// options leave no room.
void LayOutDataArea(Interp& in, uint16_t provisionalTop);

// Forgets all variables, arrays, strings, traps and open files but keeps the program; the
// statement loop continues at `textPointer` (kept in SavedTextPointer).
void ResetVariables(Interp& in, uint16_t textPointer);

// Empties the machine stack and the control stack and leaves the bottom marker on it.
void ResetStack(Interp& in);

// Removes the program and everything ResetVariables removes.
void NewProgram(Interp& in);

// Raises "Out of memory" unless the stack can grow by `words` more 16-bit words.
void CheckStackRoom(Interp& in, uint16_t words);

// Raises "Out of memory" unless a region may grow up to (not including) `newEnd`; collects
// garbage in string space once when the gap is too small.
void CheckFreeRoom(Interp& in, uint16_t newEnd);

[[noreturn]] void ReportOutOfMemory(Interp& in);

// The statements NEW (0x94) and CLEAR (0x92).
void StatementNew(Interp& in);
void StatementClear(Interp& in);

}  // namespace okb
