// Numbers as text, and scaling by powers of ten.
#pragma once

#include <cstdint>

#include "base/interp.h"
#include "number/overflow_report.h"

namespace okb {

// Multiplies the single or double accumulator by 10^n for any 16-bit n; a single is worked in
// double and rounded back. Too large: the overflow report; too small: zero.
void ScaleByPowerOfTen(Interp& in, int n);
// The accumulator as ScaleByPowerOfTen(-places) leaves it for the single of `whole`
// (0 < whole < 10^7, 1 <= places <= 7), worked out without a wide division.
void ScaleWholeSingleDown(Interp& in, uint32_t whole, int places);

// The free-format text of the accumulator's number (" 123", "-2.5", " 1.5E-07", " 1D+16"),
// NUL-ended in NumberTextBuffer; returns its address. No trailing blank.
uint16_t NumberToText(Interp& in);
// " 65535": a blank and the digits of value taken as unsigned.
uint16_t UnsignedToText(Interp& in, uint16_t value);
// Hexadecimal and octal digits of value as unsigned, without leading zeros ("FFFF", "0").
uint16_t HexText(Interp& in, uint16_t value);
uint16_t OctalText(Interp& in, uint16_t value);

// Digit machinery shared with PRINT USING. ScaleForDigits scales the positive single or
// double accumulator (in its own precision) to about D * 10^e with D of 7 (single) or 16
// (double) digits before the point, not yet rounded, and returns e.
int ScaleForDigits(Interp& in);
// The whole part of the non-negative accumulator (below 2^56) as an unsigned number.
uint64_t WholeMagnitude(Interp& in);
// Writes the decimal digits of value (no leading zeros, "0" for zero); returns the count.
int WriteDecimalDigits(char* out, uint64_t value);

}  // namespace okb
