// The statements of random files.
#pragma once

namespace okb {

struct Interp;

// FIELD (FE 0x82), LSET (FE 0x85), RSET (FE 0x86), PUT (FE 0x88) and GET (FE 0x89) of
// random files.
void StatementField(Interp& in);
void StatementLset(Interp& in);
void StatementRset(Interp& in);
void StatementPut(Interp& in);
void StatementGet(Interp& in);

}  // namespace okb
