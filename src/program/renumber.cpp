#include "program/line_commands.h"

namespace okb {

void ResolveLineReferences(Interp&) {}
void RenumberLines(Interp&, uint16_t, uint16_t, uint16_t) {}
void StatementRenum(Interp&) {}

}  // namespace okb
