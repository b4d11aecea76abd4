// Function handlers of the numeric functions: each reads its argument and leaves the result
// in the accumulator.
#pragma once

#include "base/interp.h"

namespace okb {

// Function handlers for ABS SGN INT FIX CINT CSNG CDBL: entered on the "(" after the token,
// they read "(expression)" and leave the result in the accumulator.
void FunctionAbs(Interp& in);
void FunctionSgn(Interp& in);
void FunctionInt(Interp& in);
void FunctionFix(Interp& in);
void FunctionCint(Interp& in);
void FunctionCsng(Interp& in);
void FunctionCdbl(Interp& in);

// SQR SIN COS TAN ATN EXP LOG, likewise.
void FunctionSqr(Interp& in);
void FunctionSin(Interp& in);
void FunctionCos(Interp& in);
void FunctionTan(Interp& in);
void FunctionAtn(Interp& in);
void FunctionExp(Interp& in);
void FunctionLog(Interp& in);

// RND [(x)]: entered on the character after the token; leaves a single in [0, 1).
void FunctionRnd(Interp& in);

}  // namespace okb
