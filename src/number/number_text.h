#pragma once

#include <cstdint>

#include "base/interp.h"
#include "number/overflow_report.h"

namespace okb {

// Reads a numeric constant whose first character is at in.textPointer (a sign or "&" counts
// only there; blanks between any characters of the number are skipped, as NextChar does).
// The value goes to the accumulator, as an integer when it fits and has no point, exponent or
// type suffix, a single up to seven digits, a double from eight. Leaves in.textPointer on the
// first character that is not part of the number. ScanOverflowSeen becomes 2 when an overflow
// notice was shown during the scan. Errors: "Overflow" for &H/&O out of range (a notice
// instead while InputScanFlag is set), "Syntax error" for an octal 8 or 9.
void ScanNumber(Interp& in);
// The same, accumulating in double from the start: the result is a double unless a "!"
// suffix or an &H/&O constant makes it single or integer (VAL).
void ScanNumberDouble(Interp& in);

// Multiplies the single or double accumulator by 10^n for any 16-bit n; a single is worked in
// double and rounded back. Too large: the overflow report; too small: zero.
void ScaleByPowerOfTen(Interp& in, int n);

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

}  // namespace okb
