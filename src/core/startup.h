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

// Longest command tail the interpreter accepts (its length byte and the characters).
inline constexpr size_t kLongestCommandTail = 158;

}  // namespace okb
