// The data area's invariants, checked between statements in debug builds and by the tests: a
// broken one is a fault of the interpreter. A program that writes into the data area itself
// (POKE, BLOAD into the data segment, machine code) turns the checks off for the run.
#pragma once

#include <string>

namespace okb {

struct Interp;

// Empty when the data area holds together between two statements; otherwise the first
// invariant found broken, named and with the addresses involved:
//   - the boundary words in order (file blocks, program text, variables, arrays, string space,
//     stack);
//   - the temporary string descriptors within their stack;
//   - every string descriptor of a variable, an array element or a temporary pointing into
//     string space, the program text, a FIELD buffer or a constant in the fixed variables;
//   - the control-stack frames well formed down to the bottom marker;
//   - the line links of the program text consistent, the numbers ascending, the end link
//     just below the variables.
std::string CheckDataArea(Interp& in);

// Thrown by the statement loop when checking is on (Interp::exec.checkDataArea, debug builds
// only) and CheckDataArea finds a fault.
struct DataAreaBroken {
  std::string what;
};

}  // namespace okb
