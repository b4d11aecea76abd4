// The fixed variables of control flow: the READ position, FOR's first pass, the NEXT/WEND scan.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"

// Fixed variables of control flow and error trapping (band 0x0060-0x00FF).
namespace okb::fv {

// Text pointer of the READ position in DATA text (the byte before the next item to read).
inline constexpr uint16_t DataPointer = 0x0060;
// FOR keeps the converted initial value here until its first NEXT pass stores it.
inline constexpr uint16_t ForInitialValue = 0x0062;  // 4 bytes
inline constexpr uint16_t NextMode = 0x0066;         // byte: 0 first pass from FOR, else increment
// Line number of the line where the last forward scan for NEXT or WEND stopped.
inline constexpr uint16_t ScanLineNumber = 0x0068;
// Nonzero while the pause key holds the program.
inline constexpr uint16_t PauseFlag = 0x006A;  // byte

static_assert(InBand(band::kCore, DataPointer, 2) && InBand(band::kCore, PauseFlag, 1));

}  // namespace okb::fv
