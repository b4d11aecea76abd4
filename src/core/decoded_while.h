// Decoded WEND statements: the condition of the WHILE they return to decoded once, and run
// from its steps each time round the loop.
#pragma once

#include "base/decoded_statements.h"
#include "base/interp.h"
#include "expr/decoded_expression.h"

namespace okb {

// The one step of a condition that is `EOF(d)` or `NOT EOF(d)` (d one digit): `address` is
// the file number, `type` 1 for NOT. Its code lies above every expression step's.
inline constexpr uint8_t kEndOfFileCondition = 0xF8;

// Decodes the WHILE condition whose first character is at `at`, ending its statement:
// appends its steps and gives in `*end` where its token walk ends. False when not decodable.
bool DecodeWhileCondition(Interp& in, uint16_t at, DecodedOpList& list, uint16_t* end);

// Decodes the WEND at the text pointer (on its token) with the condition of the WHILE frame
// it closes now (core/for_while_statements.cpp): `end` is the WEND's end, `target` the
// condition's first character and `resume` its end, the ops its steps. False when the WEND or
// its condition is not decodable, or no frame is there.
bool DecodeWend(Interp& in, DecodedStatement& entry, DecodedOpList& list);

// Runs the decoded condition of `entry`, leaving the accumulator as the token walk of it would.
void RunWhileCondition(Interp& in, const DecodedStatement& entry);

// Runs a decoded WEND as its handler would (core/for_while_statements.cpp); false, having changed
// nothing, when the handler must run: the newest frame of the WEND is another WHILE's, or the stack
// is too short for the checks of the condition's token walk.
bool RunDecodedWend(Interp& in, const DecodedStatement& entry);

}  // namespace okb
