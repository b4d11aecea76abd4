// Running 8086 machine code of a BASIC program on the emulated PC.
#pragma once

#include <cstdint>

#include "base/machine_routines.h"

namespace okb {

class Machine;

// Runs 8086 machine code of a BASIC program (USR, CALL, CALLS) on the emulated PC: the code
// sees the machine's megabyte (addresses wrap at 20 bits, so nothing outside it is reachable),
// its I/O ports and the interrupt services the interpreter provides.

// Runs from registers.cs:registers.ip until the far return to kReturnAddress or one of the
// other outcomes. `registers` holds the machine state at the end.
RoutineOutcome RunRoutine(Machine& machine, RoutineRegisters& registers, RoutineHost& host,
                          uint64_t instructionLimit = kRoutineInstructionLimit);

}  // namespace okb
