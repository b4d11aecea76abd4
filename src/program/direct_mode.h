#pragma once

namespace okb {

struct Interp;

// The interpreter's resting state: prints "Ok", reads lines and either stores numbered lines
// in the program or runs the line at once. Never returns; the interpreter leaves it by
// InterpreterExit (SYSTEM, end of redirected input).
[[noreturn]] void DirectModeLoop(Interp& in);

// Ends the running program or direct line: the statement loop meets the end of the program
// next, and direct mode resumes with "Ok" (or without it when `showOk` is false, as after
// EDIT and AUTO). Used by statements that end in direct mode (LIST, EDIT, AUTO, DELETE).
void ReturnToDirectMode(Interp& in, bool showOk);

// EDIT [n | .] (0xA6): shows line n ready for editing.
void StatementEdit(Interp& in);

}  // namespace okb
