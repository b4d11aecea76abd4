// Direct mode, where the interpreter rests between runs, and EDIT.
#pragma once

namespace okb {

struct Interp;

// The interpreter's resting state: prints "Ok", reads lines and either stores numbered lines
// in the program or runs the line at once. Never returns; the interpreter leaves it by
// InterpreterExit (SYSTEM, end of redirected input).
[[noreturn]] void DirectModeLoop(Interp& in);

// EDIT [n | .] (0xA6): shows line n ready for editing.
void StatementEdit(Interp& in);

}  // namespace okb
