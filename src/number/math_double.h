// The double-precision mathematical functions.
#pragma once

#include "number/accumulator.h"

namespace okb {

struct Interp;

// The double-precision functions, used for double arguments when the interpreter was started
// with the double-precision functions enabled. Argument and result as stored bytes; the
// accumulator is left holding the result. "Illegal function call" for SQR and LOG outside
// their domain and for SIN, COS and TAN of 2^43 or more; EXP above the range is the error
// "Overflow" (never the notice).
DoubleBits DoubleSquareRoot(Interp& in, DoubleBits x);
DoubleBits DoubleSine(Interp& in, DoubleBits x);
DoubleBits DoubleCosine(Interp& in, DoubleBits x);
DoubleBits DoubleTangent(Interp& in, DoubleBits x);
DoubleBits DoubleArctangent(Interp& in, DoubleBits x);
DoubleBits DoubleExponential(Interp& in, DoubleBits x);
DoubleBits DoubleLogarithm(Interp& in, DoubleBits x);

}  // namespace okb
