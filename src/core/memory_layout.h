// The layout of the data area and the resets of its regions.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "program/memory_checks.h"

namespace okb {

// The regions of the data area and the resets that RUN, CLEAR, NEW, LOAD, CHAIN and errors
// perform on them.

// Lays out the file blocks, the program text start, the stack and string space below
// `provisionalTop` (the top of memory start-up found). Raises "Out of memory" when the
// options leave no room.
void LayOutDataArea(Interp& in, uint16_t provisionalTop);

// Forgets all variables, arrays, strings, traps and open files but keeps the program; the
// statement loop continues at `textPointer` (kept in SavedTextPointer).
void ResetVariables(Interp& in, uint16_t textPointer);

// Empties the machine stack and the control stack and leaves the bottom marker on it.
void ResetStack(Interp& in);

// The statements NEW (0x94) and CLEAR (0x92).
void StatementNew(Interp& in);
void StatementClear(Interp& in);

}  // namespace okb
