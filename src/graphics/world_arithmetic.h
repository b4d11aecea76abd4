// Single-precision helpers for world coordinates: values as stored bytes, computed with the
// interpreter's single arithmetic through the accumulator.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/interp.h"
#include "number/accumulator.h"

namespace okb {

inline SingleBits SingleAt(Interp& in, uint16_t address) {
  SingleBits bits;
  std::memcpy(&bits, in.mem.At(address), 4);
  return bits;
}
inline void SetSingleAt(Interp& in, uint16_t address, SingleBits bits) {
  std::memcpy(in.mem.At(address), &bits, 4);
}

inline constexpr SingleBits kSingleTwoPi = 0x83490FDB;
inline constexpr SingleBits kSingleHalfRoot2 = 0x803504F4;  // 0.7071068
inline constexpr SingleBits kSingle256 = 0x89000000;
inline constexpr SingleBits kSingleRadiansPerDegree = 0x7B0EFA34;  // 0.01745329

// Exact for magnitudes below 2^24.
SingleBits SingleFromInteger(int32_t value);
SingleBits SingleSum(Interp& in, SingleBits left, SingleBits right);
SingleBits SingleDifference(Interp& in, SingleBits left, SingleBits right);
SingleBits SingleProduct(Interp& in, SingleBits left, SingleBits right);
SingleBits SingleQuotient(Interp& in, SingleBits left, SingleBits right);
inline SingleBits SingleNegated(SingleBits value) {
  return (value >> 24) == 0 ? value : value ^ 0x800000;
}
inline bool SingleIsNegative(SingleBits value) {
  return (value >> 24) != 0 && (value & 0x800000) != 0;
}
// -1, 0 or +1 as left is below, equal to or above right.
int SingleOrder(Interp& in, SingleBits left, SingleBits right);

// CINT: "Overflow" outside -32768..32767.
int16_t RoundSingle(Interp& in, SingleBits value);
// CINT without the 16-bit limit (the result saturates at about +-2^30).
int32_t RoundSingleWide(SingleBits value);
// floor(value x 256), saturating at about +-2^40: a value as 24.8 fixed point.
int64_t SingleToFixed8(SingleBits value);

// A numeric expression made single ("Type mismatch" for a string).
SingleBits EvaluateSingle(Interp& in);

}  // namespace okb
