// The fixed variables of the number subsystem: accumulator, second operand, number text.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"

// Fixed variables of the number subsystem (band 0x0100-0x017F; 0x0180-0x01FF belongs to the
// mathematical functions). Programs can PEEK them, so their addresses and layouts are fixed.
namespace okb::fv {

// The accumulator group, low to high. A double occupies AccumulatorLowExtension and
// NumericAccumulator together (8 bytes); an integer, a single or a string descriptor address
// starts at NumericAccumulator, so a value's bytes lie exactly as they are stored in memory.
inline constexpr uint16_t AccumulatorGuard = 0x0100;         // byte below a double's mantissa
inline constexpr uint16_t AccumulatorLowExtension = 0x0101;  // 4 bytes: double mantissa 0-3
inline constexpr uint16_t NumericAccumulator = 0x0105;       // 4 bytes
inline constexpr uint16_t ResultSign = 0x0109;               // byte: bit 7 = sign being formed
inline constexpr uint16_t OverflowNoticeState = 0x010A;  // byte: 0, 1 or 2 (see overflow_report.h)
inline constexpr uint16_t AccumulatorType = 0x010B;      // byte: 2, 3, 4 or 8

// The right operand of the double routines, with the double layout, and its guard byte.
inline constexpr uint16_t SecondOperandGuard = 0x010C;
inline constexpr uint16_t SecondOperand = 0x010D;  // 8 bytes

// Number scanning: the notice state at the end of the last scan (2 = an overflow notice was
// produced), and the flag INPUT sets while it scans typed numbers.
inline constexpr uint16_t ScanOverflowSeen = 0x0115;  // byte
inline constexpr uint16_t InputScanFlag = 0x0116;     // byte

// Text of NumberToText, UnsignedToText, HexText, OctalText and of PRINT USING's number fields,
// NUL-ended; its first byte is the sign position.
inline constexpr uint16_t NumberTextBuffer = 0x0120;
inline constexpr uint16_t kNumberTextBufferSize = 0x0040;

static_assert(InBand(band::kNumber, AccumulatorGuard, 1) &&
              InBand(band::kNumber, NumberTextBuffer, kNumberTextBufferSize));

}  // namespace okb::fv
