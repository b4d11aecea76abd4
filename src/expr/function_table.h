#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// A function handler is entered with the character after its token already fetched (usually
// the '(' of its argument list); it reads its own arguments with the evaluator's entry points
// (EvaluateFunctionArgument for the usual single parenthesised argument) and leaves its result
// in the accumulator, a string as a temporary from PushTemporary.
using FunctionHandler = void (*)(Interp&);

// Functions behind the FF prefix, indexed by the byte after it minus kFirstFunctionToken.
inline constexpr uint8_t kFirstFunctionToken = 0x81;
inline constexpr uint8_t kLastFunctionToken = 0xA5;
extern const FunctionHandler kFunctionTable[kLastFunctionToken - kFirstFunctionToken + 1];

// Conversion functions behind the FD prefix (CVI ... MKD$), indexed likewise.
inline constexpr uint8_t kFirstConversionFunction = 0x81;
inline constexpr uint8_t kLastConversionFunction = 0x86;
extern const FunctionHandler
    kConversionFunctionTable[kLastConversionFunction - kFirstConversionFunction + 1];

// One-byte tokens and FE-prefixed tokens that are functions in an expression.
struct TokenFunction {
  uint8_t token;
  FunctionHandler handler;
};
inline constexpr int kKeywordFunctionCount = 12;
extern const TokenFunction kKeywordFunctionTable[kKeywordFunctionCount];
inline constexpr int kExtendedFunctionCount = 8;
extern const TokenFunction kExtendedFunctionTable[kExtendedFunctionCount];

// VARPTR$ (VARPTR followed by '$'), entered on the '$'.
extern const FunctionHandler kVarptrStringFunction;

// The parenthesised argument of a one-argument function: '(' expression ')'. Afterwards the
// overflow notice may show once while the function computes.
void EvaluateFunctionArgument(Interp& in);

}  // namespace okb
