// CHAIN and COMMON.
#pragma once

namespace okb {

struct Interp;

// CHAIN [MERGE] file [, [line] [, ALL] [, DELETE range]] (FE 8C).
void StatementChain(Interp& in);

// COMMON name, ... (FE 8B): does nothing when executed; CHAIN reads it.
void StatementCommon(Interp& in);

}  // namespace okb
