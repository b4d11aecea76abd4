// Program files and memory images.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The load itself, for LOAD, RUN "name", MERGE and CHAIN: opens the program file on #0 and
// reads it into memory, replacing the program (after NEW) or, with `merge`, storing its lines
// into the program as typed lines are stored (a tokenised or protected file is then "Bad file
// mode"; the statement must end after the name). Closes every other file first unless `keepFiles`
// or `merge`. Closes #0 again; variables are not reset afterwards. Returns false for an empty file.
bool ReadProgramFile(Interp& in, uint16_t nameDescriptor, bool merge, bool keepFiles);

// LOAD and RUN "name": reads the program file named by the string descriptor
// `nameDescriptor` (released here) into memory, replacing the program. `run` starts it
// afterwards (the text pointer is left on the byte before the first line, so the statement
// loop runs it); without `run` the text pointer is left on a program end, so the statement
// loop returns to direct mode with "Ok". `keepFiles` (the R option) leaves all files open.
void LoadProgramFile(Interp& in, uint16_t nameDescriptor, bool run, bool keepFiles);

// RUN "name" [,R]: entered with the text pointer on the name expression (start-up points it
// at the quote before the command-line program name). Loads the program and leaves the text
// pointer on the byte before its first line; the caller's statement loop then runs it.
void RunProgramFile(Interp& in);

// The three forms SAVE writes: the tokenised image, the listing as text (",A") and the
// tokenised image scrambled (",P").
enum class ProgramFileForm { kTokenised, kAscii, kProtected };

// SAVE itself: writes the program in memory to the file named by the string descriptor
// `nameDescriptor` (released here). A protected program is written protected whatever the
// form asked, except that it cannot be written as text ("Illegal function call").
void SaveProgramFile(Interp& in, uint16_t nameDescriptor, ProgramFileForm form);

// LOAD (0xBC), MERGE (0xBD), SAVE (0xBE), BSAVE (0xC2), BLOAD (0xC3).
void StatementLoad(Interp& in);
void StatementMerge(Interp& in);
void StatementSave(Interp& in);
void StatementBsave(Interp& in);
void StatementBload(Interp& in);

}  // namespace okb
