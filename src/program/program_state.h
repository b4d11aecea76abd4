#pragma once

namespace okb {

// Host-side state of the program-text subsystem; what programs can see lives in the data area.
struct ProgramState {};

}  // namespace okb
