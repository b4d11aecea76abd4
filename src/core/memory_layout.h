#pragma once

#include <cstdint>

#include "base/fixed_variables.h"
#include "base/interp.h"

namespace okb {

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

// Relinks the program text and raises "Out of memory"; the error leaves only the control
// stack's bottom marker.
[[noreturn]] void ReportOutOfMemory(Interp& in);

// Bytes the stack keeps free beyond any request, for the routines that push without asking.
inline constexpr uint16_t kStackReserve = 220;

// Raises "Out of memory" unless the stack can grow by `words` more 16-bit words. Inline: the
// evaluator asks at every nesting level.
inline void CheckStackRoom(Interp& in, uint16_t words) {
  uint32_t limit = uint32_t{in.mem.Word(fv::StackFloor)} + 2u * words + kStackReserve;
  if (limit > 0xFFFF || in.stackPointer < limit) ReportOutOfMemory(in);
}

// Raises "Out of memory" unless a region may grow up to (not including) `newEnd`; collects
// garbage in string space once when the gap is too small.
void CheckFreeRoom(Interp& in, uint16_t newEnd);

// The statements NEW (0x94) and CLEAR (0x92).
void StatementNew(Interp& in);
void StatementClear(Interp& in);

}  // namespace okb
