// Words of the file statements that are not tokens.
#pragma once

namespace okb {

struct Interp;

// Words the file statements spell in letters rather than tokens (OUTPUT, APPEND, AS). Matched
// case-insensitively at the next significant character; on a match the text pointer moves to
// the character after the word.
bool MatchWord(Interp& in, const char* word);
// As MatchWord; "Syntax error" when the word is not there.
void ExpectWord(Interp& in, const char* word);

}  // namespace okb
