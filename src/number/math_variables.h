// The fixed variables of the mathematical functions and the random generator.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"

// Fixed variables of the mathematical functions and RND (band 0x0180-0x01FF), and the flag
// bits of a PRINT USING numeric field.
namespace okb::fv {

// The generator state: a 24-bit number, low byte first, and a fourth byte copied along with
// it. RUN, CLEAR, NEW and LOAD copy RndSeedInitial over it, so every run repeats the sequence.
inline constexpr uint16_t RndSeed = 0x0180;         // 4 bytes
inline constexpr uint16_t RndSeedInitial = 0x0184;  // 4 bytes: 52 C7 4F 80

static_assert(InBand(band::kNumber, RndSeed, 4) && InBand(band::kNumber, RndSeedInitial, 4));

}  // namespace okb::fv

// The flag byte FormatUsingNumber takes.
namespace okb::using_flag {

inline constexpr uint8_t kExponent = 0x01;
inline constexpr uint8_t kTrailingSign = 0x04;
inline constexpr uint8_t kPlusSign = 0x08;
inline constexpr uint8_t kFloatingDollar = 0x10;
inline constexpr uint8_t kStarFill = 0x20;
inline constexpr uint8_t kCommas = 0x40;
inline constexpr uint8_t kPrintUsingCall = 0x80;

}  // namespace okb::using_flag
