#include "program/line_commands.h"

namespace okb {

void DeleteLines(Interp&, LineRange) {}
void StatementDelete(Interp&) {}

}  // namespace okb
