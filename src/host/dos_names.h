// DOS 8.3 names of host files.
#pragma once

#include <string>

namespace okb {

// DOS 8.3 names of host files. A name's 8.3 form keeps up to 8 characters before its first
// '.' and up to 3 after it, in upper case; a host name that is longer is reachable under that
// truncated form as long as no other host name in the folder shares it.

// The 8.3 form of one name component ("abcdefghij.text" -> "ABCDEFGH.TEX", "x." -> "X").
std::string DosShortName(const std::string& name);

// True when `name` already is a DOS name: its 8.3 form is the name itself, up to case.
bool FitsDosName(const std::string& name);

// True for host names that have no DOS form: hidden dot files, names with control characters
// or blanks, and names whose 8.3 form is empty.
bool HiddenFromDos(const std::string& name);

// Compares an 8.3 name with a pattern whose wildcards are '?' (as NormaliseFileName makes
// them from '*'), the way DOS does: both are spread to 8 + 3 blank-padded fields and '?'
// matches any character, blanks included.
bool MatchesDosPattern(const std::string& name, const std::string& pattern);

}  // namespace okb
