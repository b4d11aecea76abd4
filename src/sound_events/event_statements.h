// The statements that switch event traps on, off and into hold.
#pragma once

namespace okb {

struct Interp;

// C9 KEY: KEY(n) ON/OFF/STOP (n 0 is every key), or the function-key forms of the console.
void StatementKey(Interp& in);
void StatementCom(Interp& in);    // FE 90 COM(n) ON/OFF/STOP; n 0 is every port
void StatementTimer(Interp& in);  // FE 94 TIMER ON/OFF/STOP
void StatementPen(Interp& in);    // FF A0 PEN ON/OFF/STOP
// PLAY ON/OFF/STOP, entered from PLAY on the ON, OFF or STOP token.
void StatementPlayTrap(Interp& in);

// The sources of ON ... GOSUB with an argument, entered on the '(' after TIMER or PLAY:
// check the argument, hand it to the machine layer (or keep it for PLAY ON) and return the
// event-trap entry.
int TimerEntryAfterOn(Interp& in);
int PlayEntryAfterOn(Interp& in);

}  // namespace okb
