#include "number/power.h"

#include "core/interp.h"

namespace okb {

void PowerAccumulator(Interp& in, uint16_t leftOperandAddress) {}

}  // namespace okb
