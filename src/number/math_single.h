// The single-precision mathematical functions.
#pragma once

#include "number/accumulator.h"

namespace okb {

struct Interp;

// The single-precision functions: argument and result as stored bytes. They compute with the
// single (and, for the SIN and COS reduction, double) arithmetic through the accumulator,
// which they leave holding the result. Errors and reports as the functions define them:
// "Illegal function call" for SQR and LOG of arguments outside their domain, the overflow
// report for EXP above the range.
SingleBits SingleSquareRoot(Interp& in, SingleBits x);
SingleBits SingleSine(Interp& in, SingleBits x);
SingleBits SingleCosine(Interp& in, SingleBits x);
SingleBits SingleTangent(Interp& in, SingleBits x);
SingleBits SingleArctangent(Interp& in, SingleBits x);
SingleBits SingleExponential(Interp& in, SingleBits x);
SingleBits SingleLogarithm(Interp& in, SingleBits x);

}  // namespace okb
