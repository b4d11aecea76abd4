#include "number/number_functions.h"

#include "expr/evaluator.h"
#include "number/conversions.h"

namespace okb {

void FunctionAbs(Interp& in) {
  EvaluateParenthesized(in);
  AbsoluteValue(in);
}

void FunctionSgn(Interp& in) {
  EvaluateParenthesized(in);
  SignOfAccumulator(in);
}

void FunctionInt(Interp& in) {
  EvaluateParenthesized(in);
  FloorAccumulator(in);
}

void FunctionFix(Interp& in) {
  EvaluateParenthesized(in);
  TruncateAccumulator(in);
}

void FunctionCint(Interp& in) {
  EvaluateParenthesized(in);
  ToInteger(in);
}

void FunctionCsng(Interp& in) {
  EvaluateParenthesized(in);
  ToSingle(in);
}

void FunctionCdbl(Interp& in) {
  EvaluateParenthesized(in);
  ToDouble(in);
}

}  // namespace okb
