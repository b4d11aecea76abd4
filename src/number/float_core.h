// The stored floating formats taken apart and put back together.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "base/interp.h"
#include "number/accumulator.h"
#include "number/overflow_report.h"

// Helpers shared by the floating routines: taking the stored formats apart, putting them back
// together, and rounding an exact (wider) result to the single or double fraction.
namespace okb::float_core {

using Wide = unsigned __int128;

inline constexpr uint32_t kSingleHiddenBit = 0x800000;
inline constexpr uint32_t kSingleMantissaMask = 0x7FFFFF;
inline constexpr uint32_t kSingleSignBit = 0x800000;
inline constexpr uint64_t kDoubleHiddenBit = 0x80000000000000;
inline constexpr uint64_t kDoubleMantissaMask = 0x7FFFFFFFFFFFFF;
inline constexpr uint64_t kDoubleSignBit = 0x80000000000000;

inline constexpr int SingleExponent(SingleBits bits) {
  return static_cast<int>(bits >> 24);
}
inline constexpr bool SingleNegative(SingleBits bits) {
  return (bits & kSingleSignBit) != 0;
}
// The 24-bit fraction with its implied top bit.
inline constexpr uint32_t SingleFraction(SingleBits bits) {
  return (bits & kSingleMantissaMask) | kSingleHiddenBit;
}
inline constexpr SingleBits MakeSingle(bool negative, int exponent, uint32_t fraction) {
  return static_cast<uint32_t>(exponent) << 24 | (negative ? kSingleSignBit : 0) |
         (fraction & kSingleMantissaMask);
}

inline constexpr int DoubleExponent(DoubleBits bits) {
  return static_cast<int>(bits >> 56);
}
inline constexpr bool DoubleNegative(DoubleBits bits) {
  return (bits & kDoubleSignBit) != 0;
}
// The 56-bit fraction with its implied top bit.
inline constexpr uint64_t DoubleFraction(DoubleBits bits) {
  return (bits & kDoubleMantissaMask) | kDoubleHiddenBit;
}
inline constexpr DoubleBits MakeDouble(bool negative, int exponent, uint64_t fraction) {
  return static_cast<uint64_t>(exponent) << 56 | (negative ? kDoubleSignBit : 0) |
         (fraction & kDoubleMantissaMask);
}

// The single-bit steps that end the alignment of the smaller operand of a sum, single and
// double alike: after each step a set bit 4 of the guard byte sets bit 5 (sticky), and a bit
// set so moves on down with the later steps. What they add below bit 6 depends only on the
// number of steps (0-7) and on bits 5..11 before them, so it is tabled once from the steps
// themselves.
inline constexpr auto kBitStepGuard = [] {
  std::array<std::array<uint8_t, 128>, 8> table{};
  for (int steps = 0; steps < 8; ++steps) {
    for (uint32_t pattern = 0; pattern < 128; ++pattern) {
      uint32_t value = pattern << 5;
      for (int step = 0; step < steps; ++step) {
        value >>= 1;
        if (value & 0x10) value |= 0x20;
      }
      table[steps][pattern] = static_cast<uint8_t>(value & 0x3F);
    }
  }
  return table;
}();

// `steps` (0-7) single-bit steps on a fraction-and-guard register.
template <typename Register>
constexpr Register AlignByBits(Register value, int steps) {
  return (value >> steps) | kBitStepGuard[steps][(value >> 5) & 0x7F];
}

// A single result in value form: the stored bits, or an exponent past 255 (`overflow`) with the
// result's sign bit, in its stored place, in `bits`.
struct SingleResult {
  SingleBits bits;
  bool overflow;
};

// Rounds value = m * 2^(exponent - 192) (m nonzero, any position) to nearest with ties to
// even, `sticky` standing for nonzero bits below m: the single's stored bits, zero for an
// exponent below 1 after normalising, or (`overflow`) the sign bit alone above 255.
[[gnu::always_inline]] inline SingleResult RoundedSingle(bool negative, int exponent, uint64_t m,
                                                         bool sticky) {
  int shift = std::countl_zero(m);
  m <<= shift;
  exponent -= shift;
  if (exponent <= 0) return {0, false};
  uint64_t fraction = m >> 40;
  uint64_t rest = m & ((uint64_t{1} << 40) - 1);
  constexpr uint64_t kHalf = uint64_t{1} << 39;
  // Computed rather than branched on: for quotients the rounding direction is a coin toss.
  fraction += (rest > kHalf) | ((rest == kHalf) & (sticky | (fraction & 1)));
  if (fraction == (uint64_t{1} << 24)) [[unlikely]] {
    fraction = kSingleHiddenBit;
    ++exponent;
  }
  if (exponent > 255) return {negative ? kSingleSignBit : 0, true};
  return {MakeSingle(negative, exponent, static_cast<uint32_t>(fraction)), false};
}

// The same rounding, the single stored in the accumulator; above 255 is the overflow report.
// Inline: the single division ends here.
inline void StoreRoundedSingle(Interp& in, bool negative, int exponent, uint64_t m, bool sticky) {
  SingleResult rounded = RoundedSingle(negative, exponent, m, sticky);
  SetAccumulatorType(in, kSingleType);
  if (rounded.overflow) {
    ReportOverflow(in, negative);
    return;
  }
  SetAccumulatorSingle(in, rounded.bits);
}

// The same for doubles: value = m * 2^(exponent - 256), m a 128-bit number.
void StoreRoundedDouble(Interp& in, bool negative, int exponent, Wide m, bool sticky);

// The order of a single as a signed host number: the magnitude bits compare as unsigned.
inline int64_t SingleOrderKey(SingleBits bits) {
  // Without branches: whether a compared value is zero, or negative, is often a coin toss (a
  // sieve's flags); a zero's other bytes may hold anything.
  int64_t magnitude = (bits >> 24) != 0 ? bits & ~kSingleSignBit : 0;
  int64_t negative = -static_cast<int64_t>((bits >> 23) & 1);
  return (magnitude ^ negative) - negative;
}

// Sign of (a - b) for two singles or two doubles; only the exponent byte decides zero. Inline:
// FOR loops and comparisons of singles call it on every pass.
[[gnu::always_inline]] inline int SignOfSingleDifference(SingleBits a, SingleBits b) {
  int64_t ka = SingleOrderKey(a), kb = SingleOrderKey(b);
  return (ka > kb) - (ka < kb);
}
int SignOfDoubleDifference(DoubleBits a, DoubleBits b);

// The single for a whole number: exact below 2^24, rounded to nearest-even above.
inline SingleBits SingleFromInteger(int32_t value) {
  if (value == 0) return 0;
  bool negative = value < 0;
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  int length = 32 - std::countl_zero(magnitude);
  if (length <= 24) return MakeSingle(negative, 128 + length, magnitude << (24 - length));
  // More than 24 significant bits: round to nearest, ties to even.
  int dropped = length - 24;
  uint32_t fraction = magnitude >> dropped;
  uint32_t rest = magnitude & ((1u << dropped) - 1);
  uint32_t half = 1u << (dropped - 1);
  if (rest > half || (rest == half && (fraction & 1) != 0)) {
    if (++fraction == 1u << 24) {
      fraction >>= 1;
      ++length;
    }
  }
  return MakeSingle(negative, 128 + length, fraction);
}

}  // namespace okb::float_core
