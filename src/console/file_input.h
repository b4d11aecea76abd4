// The items of INPUT # read into variables, shared by the statement and its decoded form.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Reads the next item of the current file and assigns it to the variable of `type` whose
// value is at `address`: a string item for a string variable, else a number.
void InputFileItem(Interp& in, uint16_t address, uint8_t type);

}  // namespace okb
