// The light-pen and joystick functions: PEN(n), STICK(n) and STRIG(n).
#pragma once

namespace okb {

struct Interp;

// PEN(n), n 0..9: PEN(0) is -1 when the pen was pressed since the last PEN(0) (and forgets
// that press), 0 otherwise; PEN(1..9) are the machine layer's pen readings.
void FunctionPen(Interp& in);
// STICK(n) and STRIG(n): the machine has no joystick port.
void FunctionStick(Interp& in);
void FunctionStrig(Interp& in);

}  // namespace okb
