// A protected program in memory: loaded from the protected form, it runs, but it cannot be
// listed, edited, renumbered or saved in a readable form; NEW and the next load end that.
#include "program/program_protection.h"

#include "base/errors.h"
#include "base/interp.h"
#include "program/program_variables.h"

namespace okb {

bool IsProgramProtected(Interp& in) {
  return in.mem[fv::ProgramProtected] != 0;
}

void SetProgramProtected(Interp& in, bool isProtected) {
  in.mem.SetByte(fv::ProgramProtected, isProtected ? 0xFF : 0);
}

void RefuseIfProtected(Interp& in) {
  if (IsProgramProtected(in)) RaiseError(in, kIllegalFunctionCall);
}

}  // namespace okb
