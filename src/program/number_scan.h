// Numbers read from text: numeric constants of program text, INPUT items and VAL.
#pragma once

namespace okb {

struct Interp;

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

}  // namespace okb
