#pragma once

namespace okb {

struct Interp;

// The transcendental functions on the accumulator. Each takes a single (or, with the
// double-precision functions enabled at start-up, a double) and leaves its result of the same
// type there; other types are converted to single first ("Type mismatch" for a string).
// Graphics uses them for circles.
void SquareRootAccumulator(Interp& in);
void SineAccumulator(Interp& in);
void CosineAccumulator(Interp& in);
void TangentAccumulator(Interp& in);
void ArctangentAccumulator(Interp& in);
void ExponentialAccumulator(Interp& in);
void LogarithmAccumulator(Interp& in);

// Function handlers (FF-prefixed tokens): entered on the '(' after the token, they evaluate
// the parenthesised argument and leave the result in the accumulator.
void FunctionSqr(Interp& in);
void FunctionSin(Interp& in);
void FunctionCos(Interp& in);
void FunctionTan(Interp& in);
void FunctionAtn(Interp& in);
void FunctionExp(Interp& in);
void FunctionLog(Interp& in);

}  // namespace okb
