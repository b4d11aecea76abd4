#pragma once

namespace okb {

// Host-side state of the statement loop and error trapping; what programs can see lives in the data area.
struct ExecState {};

}  // namespace okb
