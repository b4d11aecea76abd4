#include "expr/function_table.h"

#include "core/interp.h"
#include "expr/evaluator.h"
#include "expr/string_functions.h"
#include "number/overflow_report.h"

// Each subsystem's header that declares function handlers is included here.
#include "console/console_statements.h"
#include "core/error_trap.h"
#include "expr/machine_access.h"
#include "expr/user_functions.h"
#include "files/dos_statements.h"
#include "files/file_statements.h"
#include "number/math_functions.h"
#include "number/number_functions.h"
#include "number/random.h"
#include "sound_events/timer_function.h"

namespace okb {

const FunctionHandler kFunctionTable[] = {
    FunctionLeft,   // FF 81 LEFT$
    FunctionRight,  // FF 82 RIGHT$
    FunctionMid,    // FF 83 MID$
    FunctionSgn,    // FF 84 SGN
    FunctionInt,    // FF 85 INT
    FunctionAbs,    // FF 86 ABS
    FunctionSqr,    // FF 87 SQR
    FunctionRnd,    // FF 88 RND
    FunctionSin,    // FF 89 SIN
    FunctionLog,    // FF 8A LOG
    FunctionExp,    // FF 8B EXP
    FunctionCos,    // FF 8C COS
    FunctionTan,    // FF 8D TAN
    FunctionAtn,    // FF 8E ATN
    FunctionFre,    // FF 8F FRE
    FunctionInp,    // FF 90 INP
    FunctionPos,    // FF 91 POS
    FunctionLen,    // FF 92 LEN
    FunctionStr,    // FF 93 STR$
    FunctionVal,    // FF 94 VAL
    FunctionAsc,    // FF 95 ASC
    FunctionChr,    // FF 96 CHR$
    FunctionPeek,   // FF 97 PEEK
    FunctionSpace,  // FF 98 SPACE$
    FunctionOct,    // FF 99 OCT$
    FunctionHex,    // FF 9A HEX$
    FunctionLpos,   // FF 9B LPOS
    FunctionCint,   // FF 9C CINT
    FunctionCsng,   // FF 9D CSNG
    FunctionCdbl,   // FF 9E CDBL
    FunctionFix,    // FF 9F FIX
    nullptr,        // FF A0 PEN
    nullptr,        // FF A1 STICK
    nullptr,        // FF A2 STRIG
    FunctionEof,    // FF A3 EOF
    FunctionLoc,    // FF A4 LOC
    FunctionLof,    // FF A5 LOF
};

const FunctionHandler kConversionFunctionTable[] = {
    FunctionCvi,  // FD 81 CVI
    FunctionCvs,  // FD 82 CVS
    FunctionCvd,  // FD 83 CVD
    FunctionMki,  // FD 84 MKI$
    FunctionMks,  // FD 85 MKS$
    FunctionMkd,  // FD 86 MKD$
};

const TokenFunction kKeywordFunctionTable[] = {
    {0x85, FunctionInputString},  // 85 INPUT$ (INPUT in an expression)
    {0xC8, FunctionScreen},       // C8 SCREEN(
    {0xD0, FunctionUsr},          // D0 USR
    {0xD1, FunctionFn},           // D1 FN
    {0xD4, FunctionErl},          // D4 ERL
    {0xD5, FunctionErr},          // D5 ERR
    {0xD6, FunctionString},       // D6 STRING$
    {0xD8, FunctionInstr},        // D8 INSTR
    {0xDA, FunctionVarptr},       // DA VARPTR
    {0xDB, FunctionCsrlin},       // DB CSRLIN
    {0xDC, nullptr},              // DC POINT
    {0xDE, FunctionInkey},        // DE INKEY$
};

const TokenFunction kExtendedFunctionTable[] = {
    {0x8D, FunctionDate},     // FE 8D DATE$
    {0x8E, FunctionTime},     // FE 8E TIME$
    {0x93, nullptr},          // FE 93 PLAY
    {0x94, FunctionTimer},    // FE 94 TIMER
    {0x95, FunctionErdev},    // FE 95 ERDEV
    {0x96, FunctionIoctl},    // FE 96 IOCTL
    {0x9B, FunctionEnviron},  // FE 9B ENVIRON
    {0x9E, nullptr},          // FE 9E PMAP
};

// VARPTR followed by '$'.
const FunctionHandler kVarptrStringFunction = FunctionVarptrString;  // DA $ VARPTR$

void EvaluateFunctionArgument(Interp& in) {
  EvaluateParenthesized(in);
  SetOverflowNoticeState(in, 1);
}

}  // namespace okb
