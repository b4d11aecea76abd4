// The function handlers of the string functions.
#pragma once

namespace okb {

struct Interp;

// Function handlers of the string functions (entered on the character after the token).
void FunctionLeft(Interp& in);    // FF 81 LEFT$
void FunctionRight(Interp& in);   // FF 82 RIGHT$
void FunctionMid(Interp& in);     // FF 83 MID$
void FunctionFre(Interp& in);     // FF 8F FRE
void FunctionLen(Interp& in);     // FF 92 LEN
void FunctionStr(Interp& in);     // FF 93 STR$
void FunctionVal(Interp& in);     // FF 94 VAL
void FunctionAsc(Interp& in);     // FF 95 ASC
void FunctionChr(Interp& in);     // FF 96 CHR$
void FunctionSpace(Interp& in);   // FF 98 SPACE$
void FunctionOct(Interp& in);     // FF 99 OCT$
void FunctionHex(Interp& in);     // FF 9A HEX$
void FunctionString(Interp& in);  // D6 STRING$
void FunctionInstr(Interp& in);   // D8 INSTR
void FunctionCvi(Interp& in);     // FD 81 CVI
void FunctionCvs(Interp& in);     // FD 82 CVS
void FunctionCvd(Interp& in);     // FD 83 CVD
void FunctionMki(Interp& in);     // FD 84 MKI$
void FunctionMks(Interp& in);     // FD 85 MKS$
void FunctionMkd(Interp& in);     // FD 86 MKD$

// MID$(v$, p [, n]) = r$: the statement loop calls it for FF 83 at the start of a statement,
// with the text pointer on the character after the token.
void StatementMid(Interp& in);

}  // namespace okb
