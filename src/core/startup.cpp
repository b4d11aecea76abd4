#include "core/startup.h"

#include "core/interp.h"

namespace okb {

int StartInterpreter(Interp& in, int argc, char** argv) { return 0; }

}  // namespace okb
