// Start-up of the program-text variables, and the return to direct mode.
#include "program/program_variables.h"

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "program/tokens.h"

namespace okb {

void InitProgramVariables(Interp& in) {
  const DataArea& m = in.mem;
  m.SetByte(fv::ConstantMarker, constant::kRereadMarker);
  m.SetByte(fv::ConstantMarker + 1, constant::kContinueMarker);
  m.SetByte(fv::DummyStatement, ':');
  // The three zeros form an end of line and a zero link, the same pattern that ends a program.
  m.Fill(fv::DummyStatement + 1, 0, 3);
  m.SetByte(fv::DirectModeColon, ':');
}

void ReturnToDirectMode(Interp& in, bool showOk) {
  in.program.skipOk = !showOk;
  in.mem.SetWord(fv::CurrentLineNumber, fv::kDirectModeLine);
  // The pointer skips the colon and rests on the first zero, so the next thing met is an end of
  // line.
  in.textPointer = fv::DummyStatement + 1;
}

}  // namespace okb
