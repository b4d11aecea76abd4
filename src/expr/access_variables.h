// The fixed variables of machine access: the USR addresses and the helper table.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"

// Fixed variables of machine access (inside the expr band, 0x06C0-0x06DF).
namespace okb::fv {

// Ten words: the offsets of USR0 to USR9 in the user segment; 0xFFFF while undefined.
inline constexpr uint16_t UsrAddressTable = 0x06C0;  // 20 bytes
inline constexpr uint16_t kUsrSlots = 10;
inline constexpr uint16_t kUsrUndefined = 0xFFFF;
// Two far pointers (offset word, segment word) handed to USR routines in BP: a routine that
// returns the accumulator converted to integer in BX, and one that stores BX into the
// accumulator as an integer result.
inline constexpr uint16_t UsrHelperTable = 0x06D4;  // 8 bytes

static_assert(InBand(band::kExpr, UsrAddressTable, 20) && InBand(band::kExpr, UsrHelperTable, 8));

}  // namespace okb::fv
