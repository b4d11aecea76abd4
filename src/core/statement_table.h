// The statement dispatch tables: the handler of each statement token, plain and FE-prefixed.
#pragma once

#include <cstdint>

#include "program/token_dispatch.h"

namespace okb {

// A statement handler is entered with the first significant character after its keyword
// already fetched and returns with the text pointer on the first character it did not use.
using StatementHandler = TokenHandler;

using StatementTable = TokenTable<0x81, 0xCA>;
using ExtendedStatementTable = TokenTable<0x81, 0xA4>;  // the byte behind the FE prefix

inline constexpr uint8_t kFirstStatementToken = StatementTable::kFirst;
inline constexpr uint8_t kLastStatementToken = StatementTable::kLast;
inline constexpr uint8_t kFirstExtendedStatement = ExtendedStatementTable::kFirst;
inline constexpr uint8_t kLastExtendedStatement = ExtendedStatementTable::kLast;

extern const StatementTable kStatementTable;
extern const ExtendedStatementTable kExtendedStatementTable;

}  // namespace okb
