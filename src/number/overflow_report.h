// Overflow and division by zero.
#pragma once

#include <cstdint>

#include "base/interp.h"
#include "number/number_variables.h"

namespace okb {

// Overflow and division by zero do not stop a statement unless an error trap is set: the
// result becomes the largest value of the accumulator's type (single when the type is
// integer, single or string; double when double) and a one-line notice is shown.
// OverflowNoticeState selects the notice: 0 show it; 1 show it and become 2; 2 show nothing.
// The evaluator sets 0 after the first operand of an expression level, and 1 before calling a
// built-in function, so a function prints at most one notice; the stack reset sets 0.

inline void SetOverflowNoticeState(Interp& in, uint8_t state) {
  in.mem[fv::OverflowNoticeState] = state;
}
inline void ResetOverflowNotice(Interp& in) {
  SetOverflowNoticeState(in, 0);
}

// Sets the largest value with the given sign (negative = true), then raises error 6 when an
// error trap is set, or shows "Overflow" as the notice state says.
void ReportOverflow(Interp& in, bool negative);
// The same with error 11 and the notice "Division by zero".
void ReportDivisionByZero(Interp& in, bool negative);

}  // namespace okb
