// Decoded PRINT (and PRINT #) statements of numeric items and INPUT # statements into simple
// variables: the items' expressions and the variables found once, the output and the reading
// done by the statements' own routines.
#pragma once

#include <cstdint>

#include "base/decoded_statements.h"
#include "base/interp.h"
#include "expr/decoded_expression.h"

namespace okb {

// `target` of a decoded PRINT without `#n,`.
inline constexpr uint16_t kDecodedConsole = 0xFFFF;

// The ops of a decoded PRINT: for each item a step of these codes (above every expression
// step's); a kItem step is followed by the `address` steps of its numeric expression, and its
// `type` is the ItemFollower (console/print_items.h) the text holds after it.
enum class PrintStep : uint8_t { kItem = 0xF0, kSemicolon, kComma };

// Decodes the PRINT at the text pointer (on its token): `[#d,]` with d one digit, then items
// that are numeric expressions the decoded steps cover, separated by `;` and `,`. The ops of
// INPUT #d, with a list of existing simple variables are each a variable's value address
// (`address`) and type (`type`). `target` is the file number. False when not decodable.
bool DecodePrint(Interp& in, DecodedStatement& entry, DecodedOpList& list);
bool DecodeInputFile(Interp& in, DecodedStatement& entry, DecodedOpList& list);

// Runs them as their handlers would; false, having changed nothing, when the handler must run
// (the stack too short for the token walk's checks).
bool RunDecodedPrint(Interp& in, const DecodedStatement& entry);
bool RunDecodedInputFile(Interp& in, const DecodedStatement& entry);

}  // namespace okb
