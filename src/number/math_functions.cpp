#include "number/math_functions.h"

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/function_table.h"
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

void ApplyToArgument(Interp& in, SingleFunction single, DoubleFunction dbl) {
  EvaluateFunctionArgument(in);
  ApplyToAccumulator(in, single, dbl);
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

void FunctionSqr(Interp& in) {
  ApplyToArgument(in, SingleSquareRoot, DoubleSquareRoot);
}
void FunctionSin(Interp& in) {
  ApplyToArgument(in, SingleSine, DoubleSine);
}
void FunctionCos(Interp& in) {
  ApplyToArgument(in, SingleCosine, DoubleCosine);
}
void FunctionTan(Interp& in) {
  ApplyToArgument(in, SingleTangent, DoubleTangent);
}
void FunctionAtn(Interp& in) {
  ApplyToArgument(in, SingleArctangent, DoubleArctangent);
}
void FunctionExp(Interp& in) {
  ApplyToArgument(in, SingleExponential, DoubleExponential);
}
void FunctionLog(Interp& in) {
  ApplyToArgument(in, SingleLogarithm, DoubleLogarithm);
}

}  // namespace okb
