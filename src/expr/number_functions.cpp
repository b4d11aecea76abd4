// The numeric function handlers: ABS SGN INT FIX CINT CSNG CDBL, the transcendental
// functions and RND.
#include "expr/number_functions.h"

#include "expr/function_table.h"
#include "number/accumulator.h"
#include "number/conversions.h"
#include "number/math_functions.h"
#include "number/random.h"
#include "number/single_arithmetic.h"
#include "program/char_fetch.h"

namespace okb {

// The argument is evaluated into the accumulator first, because AbsoluteValue then works on it in
// place and takes no operand of its own.
void FunctionAbs(Interp& in) {
  EvaluateFunctionArgument(in);
  AbsoluteValue(in);
}

void FunctionSgn(Interp& in) {
  EvaluateFunctionArgument(in);
  SignOfAccumulator(in);
}

// Rounds towards minus infinity, so INT(-2.5) is -3 where FIX(-2.5) is -2.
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

void FunctionSqr(Interp& in) {
  EvaluateFunctionArgument(in);
  SquareRootAccumulator(in);
}
void FunctionSin(Interp& in) {
  EvaluateFunctionArgument(in);
  SineAccumulator(in);
}
void FunctionCos(Interp& in) {
  EvaluateFunctionArgument(in);
  CosineAccumulator(in);
}
void FunctionTan(Interp& in) {
  EvaluateFunctionArgument(in);
  TangentAccumulator(in);
}
void FunctionAtn(Interp& in) {
  EvaluateFunctionArgument(in);
  ArctangentAccumulator(in);
}
void FunctionExp(Interp& in) {
  EvaluateFunctionArgument(in);
  // The notice state was set after the argument was read, so an overflow inside the argument does
  // not use up the one notice EXP(100) may need here.
  ExponentialAccumulator(in);
}
void FunctionLog(Interp& in) {
  EvaluateFunctionArgument(in);
  LogarithmAccumulator(in);
}

void FunctionRnd(Interp& in) {
  SingleBits argument = kSingleOne;
  // Without a parenthesis nothing is consumed and the argument stays 1, so RND and RND(1) make the
  // same request.
  if (CurrentChar(in) == '(') {
    EvaluateFunctionArgument(in);
    // The argument may arrive as another numeric type, such as the integer in RND(0), and must be
    // a single before its bits are read.
    ConvertAccumulator(in, kSingleType);
    argument = AccumulatorSingle(in);
  }
  SetAccumulatorSingle(in, NextRandomNumber(in, argument));
}

}  // namespace okb
