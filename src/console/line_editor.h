// Reading a line from the console through the screen line editor, and the key source it uses.
#pragma once

#include <cstdint>

#include "base/key_codes.h"

namespace okb {

struct Interp;

// Reads one direct-mode line into fv::LineInputBuffer (NUL-ended, trailing blanks and line
// feeds dropped). Returns false when the break key cancelled it. With standard input
// redirected the line is the next line of standard input; at its end every file is closed and
// the interpreter ends as SYSTEM does.
bool ReadConsoleLine(Interp& in);

// The form used by INPUT, LINE INPUT and RANDOMIZE: the statement has written its prompt; the
// line keeps its trailing blanks. `stayOnLine` keeps the cursor after the typed text.
bool ReadInputLine(Interp& in, bool stayOnLine);

// The next key from the keyboard layer (a function-key string or Alt keyword being typed, a
// pushed-back key, then the machine), or kNoKey when none is waiting. With standard input
// redirected, keys are the bytes of standard input (its end ends the interpreter).
KeyCode NextKey(Interp& in, bool directMode);
// Waits for NextKey.
KeyCode WaitKey(Interp& in, bool directMode);

}  // namespace okb
