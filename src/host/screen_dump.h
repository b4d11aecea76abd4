#pragma once

#include <string>

namespace okb {

class Machine;

// Writes the text screen as UTF-8 lines without their trailing blanks (--dump-screen).
// Returns false when the file cannot be written.
bool WriteScreenDump(Machine& machine, const std::string& path);

}  // namespace okb
