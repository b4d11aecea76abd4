// The tokenizer, which crunches typed lines into token text.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Crunches the NUL-ended line at `source` (a line without its line number) into token text in
// DirectModeBuffer, followed by three 0 bytes: the end of line and an empty link. Returns the
// length a LineRecord holding the text needs (token bytes + 5) and leaves the text pointer on
// the colon before the buffer. Raises "Line buffer overflow" when more than 314 token bytes
// would be stored, "Overflow" and "Syntax error" for bad &H/&O constants.
uint16_t CrunchLine(Interp& in, uint16_t source);

}  // namespace okb
