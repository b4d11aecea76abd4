// The program's access to the emulated PC: memory, ports and machine-code routines.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Memory, ports and machine-code routines of the emulated PC, reached at UserSegment:offset.

// The 20-bit address of `offset` in the user segment.
uint32_t UserLinearAddress(Interp& in, uint16_t offset);

// Sets every USR slot undefined and the user segment to the data segment (start-up).
void InitialiseMachineAccess(Interp& in);

// DEF SEG [= segment], entered after SEG; DEF USR[digit] = offset, entered after USR.
void DefineSegment(Interp& in);
void DefineUsr(Interp& in);

void FunctionPeek(Interp& in);  // FF 97 PEEK
void FunctionInp(Interp& in);   // FF 90 INP
void FunctionUsr(Interp& in);   // D0 USR

void StatementPoke(Interp& in);   // 98 POKE
void StatementOut(Interp& in);    // 9C OUT
void StatementWait(Interp& in);   // 96 WAIT
void StatementCall(Interp& in);   // B3 CALL
void StatementCalls(Interp& in);  // FE A1 CALLS

}  // namespace okb
