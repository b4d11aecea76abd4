// Running statements from their decoded forms: the statement loop's look-up before a handler.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// With the text pointer on the first character of a statement in the program text: runs the
// statement from its decoded form, decoding it first the first time it runs, and returns true;
// the text pointer is then where the statement's handler would have left it. Returns false,
// having changed nothing, when the handler must run: the statement is of a kind that is not
// decoded, it is in a direct line, or its text does not allow decoding yet.
bool RunDecodedStatement(Interp& in);

}  // namespace okb
