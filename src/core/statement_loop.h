// The statement loop and the ways a run stops.
#pragma once

#include <cstdint>

#include "base/interp.h"

namespace okb {

// Runs statements from the text pointer, which sits on the byte before the first statement
// (the ":" before DirectModeBuffer for a direct line, a line's end byte to start the next
// line), until control goes back to direct mode: the end of a direct line or of the program,
// END, STOP, the break key or an untrapped error (its message is printed here). Returns then;
// the caller (direct mode) prints "Ok".
void RunStatements(Interp& in);

// Executes the statement whose first character `c` has just been fetched: used by the loop
// and by IF ... THEN / ELSE, which hand the text after THEN to the same dispatch.
void DispatchStatement(Interp& in, uint8_t c);

// Leaves the statement loop as Stop does: `breakMessage` prints "Break" (and " in " and the
// line when a program runs), otherwise the stop is quiet. `stopPosition` is where CONT resumes.
[[noreturn]] void StopProgram(Interp& in, uint16_t stopPosition, bool breakMessage);

// The break key, seen by a poll anywhere (between statements or while a statement waits):
// abandons the running statement; CONT runs it again.
[[noreturn]] void BreakProgram(Interp& in);

// The keyboard poll: asks the machine layer for its key events until none is left. The break
// key stops the program (BreakProgram); the pause key holds it here until pressed again; the
// printer-echo key toggles the echo. The loop runs it when the machine raised its event flag;
// statements that wait may run it too (only inside the statement loop: a break leaves it).
void PollKeyboardEvents(Interp& in);

// The run-state notices to the machine layer: a program runs (RUN, CONT, jumps) or stopped.
// The machine is told of a run only when it last heard of a stop.
void TellMachineProgramRuns(Interp& in);
inline void NotifyProgramRunning(Interp& in) {
  if (!in.exec.machineKnowsProgramRuns) TellMachineProgramRuns(in);
}
void NotifyProgramStopped(Interp& in);

// Statements of the loop itself.
void StatementEnd(Interp& in);    // 81
void StatementStop(Interp& in);   // 90
void StatementCont(Interp& in);   // 99
void StatementTron(Interp& in);   // A2
void StatementTroff(Interp& in);  // A3
void StatementMotor(Interp& in);  // C1

}  // namespace okb
