// The line commands AUTO, DELETE and RENUM.
#pragma once

#include <cstdint>

#include "program/line_range.h"

namespace okb {

struct Interp;

// AUTO [start] [, [increment]] (0xAA): numbers the lines typed next. Defaults 10 and 10; a
// comma with nothing after it keeps the increment of the previous AUTO.
void StatementAuto(Interp& in);

// RENUM [new] [, [old] [, increment]] (0xAB): renumbers the lines from `old` on and every
// reference to them.
void StatementRenum(Interp& in);

// DELETE range (0xA9): removes the lines of the range, which must end on an existing line or
// run past the last one.
void StatementDelete(Interp& in);

// Turns every line-number constant of the program into a line-pointer constant where its line
// exists and sets LinePointersInText. A reference to a missing line stays a number and is
// reported as "Undefined line N in M". ON ERROR GOTO 0 and RESUME 0 name no line and are left
// alone.
void ResolveLineReferences(Interp& in);

// Gives the lines from the first one not below `oldNumber` the numbers `newNumber`,
// `newNumber` + `increment`, ... and rewrites every reference to them. "Illegal function
// call" (nothing changed) when the increment is 0, when the renumbered lines would not stay
// above the lines before them or a number would pass 65529.
void RenumberLines(Interp& in, uint16_t newNumber, uint16_t oldNumber, uint16_t increment);

// Removes the lines of `range` as DELETE does and resets the variables. "Illegal function
// call" (nothing removed) when the range holds no line or its end lies between two lines.
void DeleteLines(Interp& in, LineRange range);

}  // namespace okb
