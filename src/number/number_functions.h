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

}  // namespace okb
