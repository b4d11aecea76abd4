// A protected program in memory: loaded from the protected form, it runs, but it cannot be
// listed, edited, renumbered or saved in a readable form; NEW and the next load end that.
#pragma once

namespace okb {

struct Interp;

bool IsProgramProtected(Interp& in);
void SetProgramProtected(Interp& in, bool isProtected);
// "Illegal function call" while the program in memory is protected.
void RefuseIfProtected(Interp& in);

}  // namespace okb
