#include "program/line_commands.h"

namespace okb {

void StatementAuto(Interp&) {}

}  // namespace okb
