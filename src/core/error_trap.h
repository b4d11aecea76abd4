// Error trapping: what happens to an error the statement loop catches, and its statements.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The error algorithm for error `number` caught by the statement loop: restores the stack to
// the statement's start and records the error; then either enters the program's error handler
// (returns true, the loop continues there) or prints the message (returns false, the loop
// returns to direct mode). With standard input redirected an untrapped error ends the
// interpreter.
bool HandleError(Interp& in, uint8_t number);

// Prints an error or Break message the way an untrapped error does: at a line start, then
// " in " and `lineNumber` unless it is 0xFFFF (direct mode), then the end byte. With standard
// input redirected the interpreter ends after the message with `redirectedExitCode`; during
// start-up (0xFFFE) it ends with 0.
void ReportStop(Interp& in, const char* message, uint16_t lineNumber, int redirectedExitCode);

// The exit code of a headless run that ends on an untrapped error: scripts must be able to
// tell it from a program that ran to its end.
inline constexpr int kUntrappedErrorExitCode = 1;

// Writes a line number to the console as an unsigned number without a leading blank.
void ConsoleWriteLineNumber(Interp& in, uint16_t number);

// ON ERROR GOTO n; entered by ON with the text pointer on the ERROR token.
void OnErrorGoto(Interp& in);

void StatementError(Interp& in);   // A7
void StatementResume(Interp& in);  // A8

// ERR and ERL: the number and line of the last error, as integers in the accumulator.
void FunctionErr(Interp& in);
void FunctionErl(Interp& in);

}  // namespace okb
