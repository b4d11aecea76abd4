// The program text as a chain of line records.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Program text is a chain of LineRecords from ProgramTextStart in ascending line-number order:
// a link to the next record (0 in the end link), the line number, the token text and a 0.
inline constexpr uint16_t kLineRecordHeaderSize = 4;
inline constexpr uint16_t kHighestLineNumber = 65529;

// The link and the line number of the record at `record`. Records lie in ascending address
// order, so a link that does not lead forward (a program POKEd over it) reads as the end
// link: every walk along the chain ends.
uint16_t LineLink(Interp& in, uint16_t record);
uint16_t LineNumberOf(Interp& in, uint16_t record);

// Searches the program for line `number` from its first line (FindLine) or from the record at
// `record` (FindLineFrom). Returns the line's record when found; otherwise `*found` is false
// and the result is the first record with a greater number (the insertion point) or the end
// link.
uint16_t FindLine(Interp& in, uint16_t number, bool* found);
uint16_t FindLineFrom(Interp& in, uint16_t record, uint16_t number, bool* found);

// Address of the 0 that ends the token text starting at `text`; constants are read through
// the character fetch, so their value bytes are never taken for the end.
uint16_t EndOfLineText(Interp& in, uint16_t text);

// Recomputes the links of the record at `record` and of every record after it, up to the end
// link. RelinkAll starts at the first line.
void RelinkFrom(Interp& in, uint16_t record);
void RelinkAll(Interp& in);

// Enters the crunched line in DirectModeBuffer (record length `recordLength`, as CrunchLine
// returned) as line `number`: replaces or inserts it, or deletes the line when the text is
// empty. Raises "Undefined line number" for deleting a missing line, "Out of memory" when the
// line does not fit. Every change resets the variables.
void StoreProgramLine(Interp& in, uint16_t number, uint16_t recordLength);

// Reads a line number starting with the character at the text pointer: a line-number (0x0E)
// or line-pointer (0x0D) constant, whose 16-bit value is returned (`*isPointer` tells which),
// or ASCII digits (none read as 0). Leaves the text pointer on the character after it. Sets
// `*tooLarge` when the digits go on past 65529 (the digit that would overflow stays unread).
uint16_t ReadLineNumber(Interp& in, bool* tooLarge, bool* isPointer = nullptr);

// The line number the line-number or line-pointer constant last fetched stands for.
uint16_t ConstantLineNumber(Interp& in);

// Turns every line-pointer constant in the program back into a line-number constant and
// clears LinePointersInText; done before any change of the program text and before a
// tokenised SAVE.
void UnresolveLineReferences(Interp& in);

// Removes the program and everything the variable reset removes (NEW, LOAD, start-up).
void NewProgram(Interp& in);

}  // namespace okb
