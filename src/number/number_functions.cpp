/*
 * Each function evaluates its argument into the accumulator, then applies one conversion or sign
 * routine there, so the result stays in the accumulator; the argument must be evaluated first
 * because those routines take no other operand.
 */
#include "number/number_functions.h"

#include "expr/function_table.h"
#include "number/conversions.h"

namespace okb {

void FunctionAbs(Interp& in) {
  EvaluateFunctionArgument(in);
  AbsoluteValue(in);
}

void FunctionSgn(Interp& in) {
  EvaluateFunctionArgument(in);
  SignOfAccumulator(in);
}

void FunctionInt(Interp& in) {
  EvaluateFunctionArgument(in);
  FloorAccumulator(in);
}

void FunctionFix(Interp& in) {
  EvaluateFunctionArgument(in);
  TruncateAccumulator(in);
}

void FunctionCint(Interp& in) {
  EvaluateFunctionArgument(in);
  ToInteger(in);
}

void FunctionCsng(Interp& in) {
  EvaluateFunctionArgument(in);
  ToSingle(in);
}

void FunctionCdbl(Interp& in) {
  EvaluateFunctionArgument(in);
  ToDouble(in);
}

}  // namespace okb
