// Single-precision sums, products and quotients on host words, with no accumulator: the
// arithmetic the accumulator routines store, for callers that keep values in registers.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "number/accumulator.h"
#include "number/float_core.h"

namespace okb::float_core {

// The machine's single addition works on a 32-bit register: the 24-bit fraction above an
// 8-bit guard byte. Bit 7 of the guard rounds, bit 6 is the next bit and bit 5 is sticky.
inline constexpr uint32_t kGuardSticky = 0x20;

// Shifts the smaller operand's fraction-and-guard register right by `places` (below 25):
// whole bytes first, each one setting the sticky bit when the guard byte it drops was nonzero
// or bits 4..0 of the new guard are set, then single bits, each setting the sticky bit when
// bit 4 is set. The byte steps together keep bits 4..0 as shifted and set bit 5 when any bit
// that ends below it, or leaves the register, was set; the bit steps come from the table.
[[gnu::always_inline]] inline uint32_t AlignRegister(uint32_t value, int places) {
  int byteSteps = places & ~7;
  uint32_t aligned = value >> byteSteps;
  // The operand's own guard byte is empty, so only bits 8 and up can be lost or end below 5.
  if (value << (27 - byteSteps)) aligned |= kGuardSticky;
  int bitSteps = places & 7;
  return AlignByBits(aligned, bitSteps);
}

// The 24-bit fraction of a nonzero single above an empty guard byte.
constexpr uint32_t SingleRegister(SingleBits bits) {
  return bits << 8 | 0x80000000u;
}

// Rounds the fraction-and-guard register (top bit set) to 24 bits on bits 7..5 of the guard,
// to nearest with ties to even. `sign` is the result's sign bit in its stored place.
[[gnu::always_inline]] inline SingleResult RoundRegister(uint32_t sign, int exponent,
                                                         uint32_t value) {
  // A single keeps bits 7..5 of its guard: 100 is the tie, which rounds to the even neighbour.
  // Those three bits plus 3 plus the lowest fraction bit carry into the fraction exactly when
  // it rounds up (guard above the tie, or the tie on an odd fraction).
  auto fraction = static_cast<uint32_t>((uint64_t{value} + 0x60 + ((value >> 3) & 0x20)) >> 8);
  if (fraction == (1u << 24)) [[unlikely]] {
    fraction = kSingleHiddenBit;
    if (++exponent > 255) return {sign, true};
  }
  return {static_cast<uint32_t>(exponent) << 24 | sign | (fraction & kSingleMantissaMask), false};
}

// a + b, rounded as the single addition rounds (see AddSingle).
[[gnu::always_inline]] inline SingleResult SingleSumValue(SingleBits a, SingleBits b) {
  int ea = SingleExponent(a), eb = SingleExponent(b);
  if (ea == 0) return {b, false};
  if (eb == 0) return {a, false};
  if (ea < eb) {
    std::swap(a, b);
    std::swap(ea, eb);
  }
  int places = ea - eb;
  if (places >= 25) return {a, false};
  uint32_t larger = SingleRegister(a);
  uint32_t smaller = SingleRegister(b);
  // Sums of whole numbers and other short fractions lose nothing and end no bit below guard
  // bit 5 (the smaller register's lowest places + 5 bits are clear), where a plain shift is
  // the alignment.
  if (smaller << (27 - places) == 0) [[likely]] {
    smaller >>= places;
  } else {
    smaller = AlignRegister(smaller, places);
  }
  uint32_t sign = a & kSingleSignBit;
  if (((a ^ b) & kSingleSignBit) == 0) {
    uint32_t value;
    // The larger operand's top bit is set, so the sum needs no normalising; a carry goes in at
    // the top and the whole register, guard byte included, moves right.
    if (!__builtin_add_overflow(larger, smaller, &value)) return RoundRegister(sign, ea, value);
    if (ea == 255) return {sign, true};
    return RoundRegister(sign, ea + 1, value >> 1 | 0x80000000u);
  }
  uint32_t value = larger - smaller;
  if (smaller > larger) {
    value = 0u - value;
    sign ^= kSingleSignBit;
  }
  if (value == 0) return {0, false};
  int shift = std::countl_zero(value);
  if (ea <= shift) return {0, false};
  return RoundRegister(sign, ea - shift, value << shift);
}

// left * right, as the single multiplication rounds it.
[[gnu::always_inline]] inline SingleResult SingleProductValue(SingleBits left, SingleBits right) {
  int ea = SingleExponent(left), eb = SingleExponent(right);
  if (ea == 0 || eb == 0) return {0, false};
  uint32_t sign = (left ^ right) & kSingleSignBit;
  // Only the top 32 bits of the 48-bit product take part; what lies below them is dropped
  // without a trace, and of the guard byte only bits 7..5 count.
  uint32_t top =
      static_cast<uint32_t>((uint64_t{SingleFraction(left)} * SingleFraction(right)) >> 16);
  // Normalised by one place when the top bit is clear: computed, as it is a coin toss.
  uint32_t low = ~top >> 31;
  top <<= low;
  int exponent = ea + eb - 128 - static_cast<int>(low);
  if (exponent > 255) return {sign, true};
  if (exponent < 1) return {0, false};
  return RoundRegister(sign, exponent, top);
}

// left / right for a nonzero `right`, as the single division rounds it.
[[gnu::always_inline]] inline SingleResult SingleQuotientValue(SingleBits left, SingleBits right) {
  int ea = SingleExponent(left), eb = SingleExponent(right);
  if (ea == 0) return {0, false};
  uint64_t dividend = uint64_t{SingleFraction(left)} << 39;
  uint32_t divisor = SingleFraction(right);
  return RoundedSingle(SingleNegative(left) != SingleNegative(right), ea - eb + 153,
                       dividend / divisor, dividend % divisor != 0);
}

// INT of a single: the largest whole number not above it. A positive value below 1 gives
// zero, which INT stores by clearing the accumulator's low extension with the value: `*cleared`
// is then set (it is left alone otherwise).
[[gnu::always_inline]] inline SingleBits SingleFloorValue(SingleBits bits, bool* cleared) {
  int exponent = SingleExponent(bits);
  if (exponent == 0 || exponent >= 152) return bits;
  int shift = 152 - exponent;
  uint32_t fraction = SingleFraction(bits);
  uint32_t magnitude;
  if (!SingleNegative(bits)) {
    magnitude = shift >= 32 ? 0 : fraction >> shift;
    if (magnitude == 0) {
      *cleared = true;
      return 0;
    }
  } else {
    // Rounding the magnitude up: one less before the shift, one more after it.
    magnitude = (shift >= 32 ? 0 : (fraction - 1) >> shift) + 1;
  }
  return RoundedSingle(SingleNegative(bits), 192, magnitude, false).bits;
}

// FIX of a single: the whole part, truncated toward zero (INT of the magnitude, signed again
// unless it is zero).
[[gnu::always_inline]] inline SingleBits SingleTruncateValue(SingleBits bits, bool* cleared) {
  if (SingleExponent(bits) == 0 || !SingleNegative(bits)) return SingleFloorValue(bits, cleared);
  SingleBits whole = SingleFloorValue(bits ^ kSingleSignBit, cleared);
  return SingleExponent(whole) != 0 ? whole ^ kSingleSignBit : whole;
}

}  // namespace okb::float_core
