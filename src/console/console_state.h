#pragma once

namespace okb {

// Host-side state of the console subsystem that has no place in the data area.
struct ConsoleState {};

}  // namespace okb
