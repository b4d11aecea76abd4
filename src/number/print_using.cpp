/*
 * Defines PrintUsing with an empty body and a FormatUsingNumber that returns 0.
 */
#include "number/print_using.h"

#include "core/interp.h"

namespace okb {

void PrintUsing(Interp& in) {}
uint16_t FormatUsingNumber(Interp& in, uint8_t flags, uint8_t digitsBefore, uint8_t digitsAfter) {
  return 0;
}

}  // namespace okb
