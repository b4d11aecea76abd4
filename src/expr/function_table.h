// The function dispatch tables, filled by the execution floor, and the argument form most
// functions read.
#pragma once

#include <cstdint>

#include "program/token_dispatch.h"

namespace okb {

struct Interp;

// A function handler is entered with the character after its token already fetched (usually
// the '(' of its argument list); it reads its own arguments with the evaluator's entry points
// (EvaluateFunctionArgument for the usual single parenthesised argument) and leaves its result
// in the accumulator, a string as a temporary from PushTemporary.
using FunctionHandler = TokenHandler;

// Functions behind the FF prefix, by the byte after it.
using FunctionTable = TokenTable<0x81, 0xA5>;
extern const FunctionTable kFunctionTable;

// Conversion functions behind the FD prefix (CVI ... MKD$), by the byte after it.
using ConversionFunctionTable = TokenTable<0x81, 0x86>;
extern const ConversionFunctionTable kConversionFunctionTable;

// One-byte tokens and FE-prefixed tokens that are functions in an expression.
extern const TokenList<12> kKeywordFunctionTable;
extern const TokenList<8> kExtendedFunctionTable;

// VARPTR$ (VARPTR followed by '$'), entered on the '$'.
extern const FunctionHandler kVarptrStringFunction;

// The parenthesised argument of a one-argument function: '(' expression ')'. Afterwards the
// overflow notice may show once while the function computes.
void EvaluateFunctionArgument(Interp& in);

}  // namespace okb
