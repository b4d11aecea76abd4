#include "number/random.h"

#include "core/interp.h"

namespace okb {

void InitRandomSeed(Interp& in) {}
void RestoreRandomSeed(Interp& in) {}
void FunctionRnd(Interp& in) {}
void StatementRandomize(Interp& in) {}

}  // namespace okb
