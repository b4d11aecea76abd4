// Running statements from their decoded forms: the statement loop's look-up before a handler.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Where the text pointer rests when a statement is looked up, which is its key in the table:
// on the ':' or line header before it (the statement loop), or on its first character (the
// statements after THEN and ELSE).
enum class DecodedSite { kSeparator, kFirstCharacter };

// Runs the statement at the text pointer from its decoded form, decoding it first the first
// time it runs, and returns true; the text pointer is then where the statement's handler would
// have left it. Returns false, having changed nothing, when the handler must run: the
// statement is of a kind that is not decoded, it is in a direct line, or its text does not
// allow decoding yet.
bool RunDecodedStatement(Interp& in, DecodedSite site);

}  // namespace okb
