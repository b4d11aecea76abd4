#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// A statement handler is entered with the first significant character after its keyword
// already fetched and returns with the text pointer on the first character it did not use.
using StatementHandler = void (*)(Interp&);

inline constexpr uint8_t kFirstStatementToken = 0x81;
inline constexpr uint8_t kLastStatementToken = 0xCA;
inline constexpr uint8_t kFirstExtendedStatement = 0x81;  // behind the FE prefix
inline constexpr uint8_t kLastExtendedStatement = 0xA4;

// Handlers by token; an empty entry is a token that cannot start a statement ("Syntax error").
extern const StatementHandler kStatementTable[kLastStatementToken - kFirstStatementToken + 1];
extern const StatementHandler
    kExtendedStatementTable[kLastExtendedStatement - kFirstExtendedStatement + 1];

}  // namespace okb
