// The reset of every event trap.
#pragma once

namespace okb {

struct Interp;

// Forgets every trap handler and pending event, stops watching keys and the interval timer,
// and returns the music state to its defaults; part of the variable reset.
void ResetEventTraps(Interp& in);

}  // namespace okb
