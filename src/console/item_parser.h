// The item parser shared by INPUT and READ.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The item parser shared by INPUT (a keyboard line) and READ (DATA text): both take their
// items from text in the data area.

enum class ItemSource : uint8_t {
  kKeyboardLine,  // items end at ',' or the end of the line
  kData,          // items end at ',', ':' or the end of the line
};

// Parses the item that starts at `*position` for a variable of `type`. When `valueAddress` is
// not 0 the value is assigned there. On success `*position` is left on the item's terminator
// (',' or the end) and true is returned; false when the item is malformed (or, while the
// check pass of INPUT scans, when a number overflowed).
bool ParseItem(Interp& in, ItemSource source, uint16_t* position, uint8_t type,
               uint16_t valueAddress);

// The type of the variable named at the text pointer (without creating it), and the text
// pointer moved past its name and subscripts. "Syntax error" when no name is there.
uint8_t SkipVariableReference(Interp& in);

}  // namespace okb
