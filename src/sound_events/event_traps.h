// The reset of every event trap.
#pragma once

namespace okb {

struct Interp;

// Forgets every trap handler and pending event and stops watching keys, the interval timer and
// the music queue; part of the variable reset. Music and its state go on (NEW resets them).
void ResetEventTraps(Interp& in);

}  // namespace okb
