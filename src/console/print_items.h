// The items of PRINT written to the current file, shared by the statement and its decoded form.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The current file's line width and the column where its last print zone starts.
struct PrintZones {
  uint8_t width = 0;
  uint8_t lastZone = 0;
};

PrintZones CurrentPrintZones(Interp& in);

// What follows an expression item in the statement, which decides the blank after a number.
enum class ItemFollower : uint8_t { kOther, kComma, kStatementEnd };

// The value in the accumulator as an item: strings unchanged, numbers with their blank after
// them (unless the item would end just before a zone that a following comma moves to); an item
// that does not fit on the rest of the line starts a new one. True when a number ended the
// statement and the line end went out with it.
bool PrintValueItem(Interp& in, PrintZones zones, ItemFollower follower);

// `,`: to the next print zone, or a new line from the last zone on.
void PrintComma(Interp& in, PrintZones zones);

}  // namespace okb
