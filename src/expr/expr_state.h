#pragma once

namespace okb {

// Host-side state of the evaluator and variables; what programs can see lives in the data area.
struct ExprState {};

}  // namespace okb
