// The two memory checks every allocation passes first: room on the interpreter's stack and
// room below string space; and the "Out of memory" they raise.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"
#include "base/interp.h"

namespace okb {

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

}  // namespace okb
