// PRINT USING: a list printed through a format string.
#pragma once

namespace okb {

struct Interp;

// PRINT USING, LPRINT USING and PRINT # USING: entered with the text pointer on the first
// character of the format expression (after USING), with the output file already selected.
// Prints the list through the format and returns at the end of the statement, after the
// newline unless the list ended with ';' or ','.
void PrintUsing(Interp& in);

}  // namespace okb
