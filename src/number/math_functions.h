// The transcendental functions on the accumulator (SQR SIN COS TAN ATN EXP LOG).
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

}  // namespace okb
