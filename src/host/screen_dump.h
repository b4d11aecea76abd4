// The text screen dumped as UTF-8 lines.
#pragma once

#include <string>

namespace okb {

class Machine;

// Rows 1..lastRow of the text screen as UTF-8 lines without their trailing blanks.
std::string ScreenText(Machine& machine, int lastRow);

// Writes the whole text screen as ScreenText lines (--dump-screen). Returns false when the
// file cannot be written.
bool WriteScreenDump(Machine& machine, const std::string& path);

}  // namespace okb
