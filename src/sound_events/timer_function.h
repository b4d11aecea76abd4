// The TIMER function.
#pragma once

namespace okb {

struct Interp;

// TIMER (FE 94 as a function): the seconds since midnight of the DOS clock, a single with
// hundredths.
void FunctionTimer(Interp& in);

}  // namespace okb
