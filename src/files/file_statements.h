// The statements and functions that open, close and query files.
#pragma once

namespace okb {

struct Interp;

// OPEN (0xBA), CLOSE (0xBB) and RESET (FE 0x8A); the functions EOF, LOC and LOF (FF 0xA3-0xA5).
void StatementOpen(Interp& in);
void StatementClose(Interp& in);
void StatementReset(Interp& in);
void FunctionEof(Interp& in);
void FunctionLoc(Interp& in);
void FunctionLof(Interp& in);
// DA VARPTR: the address of a variable, or VARPTR(#n) of file n's control block.
void FunctionVarptr(Interp& in);

}  // namespace okb
