#pragma once

#include <cstdint>

// Fixed variables of the mathematical functions, RND and PRINT USING (band 0x0180-0x01FF).
namespace okb::fv {

// The generator state: a 24-bit number, low byte first, and a fourth byte copied along with
// it. RUN, CLEAR, NEW and LOAD copy RndSeedInitial over it, so every run repeats the sequence.
inline constexpr uint16_t RndSeed = 0x0180;         // 4 bytes
inline constexpr uint16_t RndSeedInitial = 0x0184;  // 4 bytes: 52 C7 4F 80

// The numeric field PRINT USING is printing: its flag byte and its two position counts.
inline constexpr uint16_t UsingFlags = 0x0188;         // byte
inline constexpr uint16_t UsingDigitsBefore = 0x0189;  // byte: P
inline constexpr uint16_t UsingDigitsAfter = 0x018A;   // byte: D

// The format string while PRINT USING runs: its descriptor and the position in it.
inline constexpr uint16_t UsingFormatDescriptor = 0x018C;  // word
inline constexpr uint16_t UsingFormatPosition = 0x018E;    // byte

}  // namespace okb::fv

namespace okb::using_flag {

inline constexpr uint8_t kExponent = 0x01;
inline constexpr uint8_t kTrailingSign = 0x04;
inline constexpr uint8_t kPlusSign = 0x08;
inline constexpr uint8_t kFloatingDollar = 0x10;
inline constexpr uint8_t kStarFill = 0x20;
inline constexpr uint8_t kCommas = 0x40;
inline constexpr uint8_t kPrintUsingCall = 0x80;

}  // namespace okb::using_flag
