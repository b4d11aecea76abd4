#pragma once

namespace okb {

struct Interp;

// Start-up: checks the platform, reads the command line, lays out the data area, signs on and
// enters the direct-mode loop or runs the named program. Returns the process exit code.
int StartInterpreter(Interp& in, int argc, char** argv);

}  // namespace okb
