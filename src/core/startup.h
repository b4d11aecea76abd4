// Start-up of the interpreter, and the wiring of the calls lower floors make into this one.
#pragma once

#include <string>

namespace okb {

struct Interp;

// Start-up: records the platform facts, reads the interpreter's command line (the DOS-style
// command tail: an optional program name and the options -s: -c: -f: -i -m: -d), lays out
// the data area, signs on and enters the direct-mode loop or runs the named program. Never
// returns: the interpreter ends by throwing InterpreterExit.
[[noreturn]] void StartInterpreter(Interp& in, const std::string& commandTail);

// The steps of StartInterpreter up to the sign-on: afterwards the interpreter is in direct mode
// with an empty program. A bad option or no room ends it with InterpreterExit.
void PrepareInterpreter(Interp& in, const std::string& commandTail);

// Fills in the calls the lower floors make into this one (base/upward_calls.h). Start-up does
// it first; an interpreter put together without start-up (a test) calls it itself.
void InstallUpwardCalls(Interp& in);

}  // namespace okb
