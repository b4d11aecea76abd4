// The lister, which turns token text back into a line as typed.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Longest text ExpandLine produces; the rest of a longer line is not shown.
inline constexpr uint16_t kLineBufferSize = 255;

// Expands the token text of the LineRecord at `record` back into readable text in
// in.program.lineBuffer (NUL-ended) and returns its length.
uint16_t ExpandLine(Interp& in, uint16_t record);

// Writes a program line's number, a blank unless its text starts with a tab, and its
// expanded text through the current output file. On the screen every line feed in the text
// and the end of the text are preceded by the erase-to-end-of-line command.
void WriteListedText(Interp& in, uint16_t record, bool toScreen);

// Writes one program line as LIST does (the listed text and CR LF) and makes it the current
// line for ".".
void ListLine(Interp& in, uint16_t record, bool toScreen);

// LIST [range] [, file] (0x93) and LLIST [range] (0x9E).
void StatementList(Interp& in);
void StatementLlist(Interp& in);

}  // namespace okb
