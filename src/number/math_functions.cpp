// The transcendental functions on the accumulator, in single or double precision.
#include "number/math_functions.h"

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "number/accumulator.h"
#include "number/math_double.h"
#include "number/math_single.h"

namespace okb {

namespace {

using SingleFunction = SingleBits (*)(Interp&, SingleBits);
using DoubleFunction = DoubleBits (*)(Interp&, DoubleBits);

// A double argument goes to the double package only when it was enabled at start-up;
// everything else is computed in single precision.
void ApplyToAccumulator(Interp& in, SingleFunction single, DoubleFunction dbl) {
  if (AccumulatorType(in) == kDoubleType && in.mem[fv::DoublePrecisionFunctionsFlag] != 0) {
    dbl(in, AccumulatorDouble(in));
    return;
  }
  ConvertAccumulator(in, kSingleType);
  single(in, AccumulatorSingle(in));
}

}  // namespace

void SquareRootAccumulator(Interp& in) {
  ApplyToAccumulator(in, SingleSquareRoot, DoubleSquareRoot);
}
void SineAccumulator(Interp& in) {
  ApplyToAccumulator(in, SingleSine, DoubleSine);
}
void CosineAccumulator(Interp& in) {
  ApplyToAccumulator(in, SingleCosine, DoubleCosine);
}
void TangentAccumulator(Interp& in) {
  ApplyToAccumulator(in, SingleTangent, DoubleTangent);
}
void ArctangentAccumulator(Interp& in) {
  ApplyToAccumulator(in, SingleArctangent, DoubleArctangent);
}
void ExponentialAccumulator(Interp& in) {
  ApplyToAccumulator(in, SingleExponential, DoubleExponential);
}
void LogarithmAccumulator(Interp& in) {
  ApplyToAccumulator(in, SingleLogarithm, DoubleLogarithm);
}

}  // namespace okb
