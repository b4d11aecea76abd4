// The light pen, which this PC does not have.
#include "machine/machine.h"

namespace okb {

int Machine::MachPenRead(int function) const {
  if (function == 0) return -1;
  return function >= 6 ? 1 : 0;
}

}  // namespace okb
