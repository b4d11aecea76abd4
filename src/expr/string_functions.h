// The function handlers of the string functions.
#pragma once

#include <cstdint>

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

// What the string functions do once their arguments are evaluated, for the handlers above and
// for decoded expressions. A string argument is a descriptor (or, where it says so, the
// accumulator), still on the temporaries' stack if it is a temporary; results are left as the
// handler leaves them: a new temporary, or a number in the accumulator.

// A count or character code from the accumulator: converted to integer, 0 to 255, else
// "Illegal function call".
uint8_t AccumulatorByte(Interp& in);
// "Illegal function call" for a position 0 (MID$ and INSTR start at 1).
void RequirePosition(Interp& in, uint8_t position);
void LeftOfString(Interp& in, uint16_t source, uint8_t count);
void RightOfString(Interp& in, uint16_t source, uint8_t count);
void MidOfString(Interp& in, uint16_t source, uint8_t start, uint8_t count);
// `count` copies of `character` (CHR$, SPACE$, STRING$).
void FilledString(Interp& in, uint8_t count, uint8_t character);
// STRING$'s character: the first of the string in the accumulator (released) or the code.
uint8_t FillCharacter(Interp& in);
// STR$, LEN, VAL and ASC of the accumulator.
void NumberAsText(Interp& in);
void LengthOfString(Interp& in);
void ValueOfString(Interp& in);
void CodeOfString(Interp& in);
// HEX$ and OCT$ of the accumulator.
void HexOfNumber(Interp& in);
void OctalOfNumber(Interp& in);
// MKI$ MKS$ MKD$: the accumulator converted to `type` as a string of its bytes; CVI CVS CVD:
// the first `type` bytes of the string in the accumulator (released) as a number.
void NumberAsBytes(Interp& in, uint8_t type);
void BytesAsNumber(Interp& in, uint8_t type);
// INSTR: releases both strings and leaves the position in the accumulator.
void FindString(Interp& in, uint8_t start, uint16_t searched, uint16_t sought);

// The MID$ statement's two parts: the target's characters copied out of the program text
// before the arguments are evaluated, then the replacement written over them.
void PrepareMidTarget(Interp& in, uint16_t target);
void ReplaceInString(Interp& in, uint16_t target, uint8_t start, uint8_t count,
                     uint16_t replacement);

// MID$(v$, p [, n]) = r$: the statement loop calls it for FF 83 at the start of a statement,
// with the text pointer on the character after the token.
void StatementMid(Interp& in);

}  // namespace okb
