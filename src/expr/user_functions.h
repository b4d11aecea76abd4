// DEF and the user functions it defines.
#pragma once

namespace okb {

struct Interp;

// DEF (0x97): DEF FNname[(parameters)] = body, DEF SEG [= segment], DEF USR[digit] = offset.
void StatementDef(Interp& in);

// FN (0xD1) in an expression: calls the user function whose name follows.
void FunctionFn(Interp& in);

}  // namespace okb
