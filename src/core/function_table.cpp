// The function tokens and their handlers, one pair each; a new function adds its pair here.
#include "expr/function_table.h"

#include "base/errors.h"
#include "expr/string_functions.h"
#include "program/tokens.h"

// Each subsystem's header that declares function handlers is included here.
#include "console/console_statements.h"
#include "core/error_trap.h"
#include "expr/machine_access.h"
#include "expr/number_functions.h"
#include "expr/user_functions.h"
#include "files/dos_statements.h"
#include "files/file_statements.h"
#include "graphics/graphics_statements.h"
#include "number/math_functions.h"
#include "number/random.h"
#include "sound_events/pen_joystick_functions.h"
#include "sound_events/sound_statements.h"
#include "sound_events/timer_function.h"

namespace okb {

// Pairs BASIC's function tokens with the C++ functions that carry them out, as four constant
// tables and one single handler. The token namespace picks the table: token::ff here, token::fd
// and token::fe in tables of their own, and plain token:: in the keyword table. The handlers live
// in their subsystems, so there is no logic here. A const at namespace scope stays private to its
// file unless an earlier declaration makes it extern, so code elsewhere needs such declarations to
// reach these names.
const FunctionTable kFunctionTable = FunctionTable::Build({
    {token::ff::kLeft, FunctionLeft},   {token::ff::kRight, FunctionRight},
    {token::ff::kMid, FunctionMid},     {token::ff::kSgn, FunctionSgn},
    {token::ff::kInt, FunctionInt},     {token::ff::kAbs, FunctionAbs},
    {token::ff::kSqr, FunctionSqr},     {token::ff::kRnd, FunctionRnd},
    {token::ff::kSin, FunctionSin},     {token::ff::kLog, FunctionLog},
    {token::ff::kExp, FunctionExp},     {token::ff::kCos, FunctionCos},
    {token::ff::kTan, FunctionTan},     {token::ff::kAtn, FunctionAtn},
    {token::ff::kFre, FunctionFre},     {token::ff::kInp, FunctionInp},
    {token::ff::kPos, FunctionPos},     {token::ff::kLen, FunctionLen},
    {token::ff::kStr, FunctionStr},     {token::ff::kVal, FunctionVal},
    {token::ff::kAsc, FunctionAsc},     {token::ff::kChr, FunctionChr},
    {token::ff::kPeek, FunctionPeek},   {token::ff::kSpace, FunctionSpace},
    {token::ff::kOct, FunctionOct},     {token::ff::kHex, FunctionHex},
    {token::ff::kLpos, FunctionLpos},   {token::ff::kCint, FunctionCint},
    {token::ff::kCsng, FunctionCsng},   {token::ff::kCdbl, FunctionCdbl},
    {token::ff::kFix, FunctionFix},     {token::ff::kPen, FunctionPen},
    {token::ff::kStick, FunctionStick}, {token::ff::kStrig, FunctionStrig},
    {token::ff::kEof, FunctionEof},     {token::ff::kLoc, FunctionLoc},
    {token::ff::kLof, FunctionLof},
});

// The CV functions read a number from a string's bytes and the MK functions do the reverse, with
// 2, 4 or 8 bytes for integer, single and double.
const ConversionFunctionTable kConversionFunctionTable = ConversionFunctionTable::Build({
    {token::fd::kCvi, FunctionCvi},
    {token::fd::kCvs, FunctionCvs},
    {token::fd::kCvd, FunctionCvd},
    {token::fd::kMki, FunctionMki},
    {token::fd::kMks, FunctionMks},
    {token::fd::kMkd, FunctionMkd},
});

// These tokens share a namespace with kTo and kStep, and INPUT and SCREEN begin statements too;
// the handlers here serve their use inside an expression. VARPTR's pair is for the form without
// '$'. The 12 equals the number of pairs, so it changes with them.
const TokenList<12> kKeywordFunctionTable = TokenList<12>::Build({
    {token::kInput, FunctionInputString},  // 85 INPUT$ (INPUT in an expression)
    {token::kScreen, FunctionScreen},
    {token::kUsr, FunctionUsr},
    {token::kFn, FunctionFn},
    {token::kErl, FunctionErl},
    {token::kErr, FunctionErr},
    {token::kString, FunctionString},
    {token::kInstr, FunctionInstr},
    {token::kVarptr, FunctionVarptr},
    {token::kCsrlin, FunctionCsrlin},
    {token::kPoint, FunctionPoint},
    {token::kInkey, FunctionInkey},
});

// The size is written out here too: a ninth pair needs TokenList<9>, in this definition and in its
// declaration.
const TokenList<8> kExtendedFunctionTable = TokenList<8>::Build({
    {token::fe::kDate, FunctionDate},
    {token::fe::kTime, FunctionTime},
    {token::fe::kPlay, FunctionPlay},
    {token::fe::kTimer, FunctionTimer},
    {token::fe::kErdev, FunctionErdev},
    {token::fe::kIoctl, FunctionIoctl},
    {token::fe::kEnviron, FunctionEnviron},
    {token::fe::kPmap, FunctionPmap},
});

// VARPTR followed by '$'.
const FunctionHandler kVarptrStringFunction = FunctionVarptrString;  // DA $ VARPTR$

}  // namespace okb
