// Selecting an array element by the subscripts waiting on the interpreter's stack.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/errors.h"
#include "base/interp.h"
#include "expr/variable_records.h"

namespace okb {

// Drops the `dimensions` subscripts on the stack and returns the address of the element of
// `record` (elements of `type`) they select.
[[gnu::always_inline]] inline uint16_t SelectArrayElement(Interp& in, uint16_t record,
                                                          int dimensions, uint8_t type) {
  const DataArea& m = in.mem;
  const uint16_t subscripts = in.stackPointer;
  uint16_t dimensionCount = ArrayRecordDimensions(m, record);
  if (m.Byte(dimensionCount) != dimensions) RaiseError(in, kSubscriptOutOfRange);
  if (dimensions == 1) {
    uint16_t subscript = m.Word(subscripts);
    if (subscript >= m.Word(Offset(dimensionCount, 1))) {
      RaiseError(in, kSubscriptOutOfRange);
    }
    in.stackPointer = static_cast<uint16_t>(subscripts + 2);
    return static_cast<uint16_t>(dimensionCount + 3 + subscript * type);
  }
  if (dimensions == 2 && dimensionCount <= 0xFFFA && subscripts <= 0xFFFC) {
    // Both sizes and both subscripts in one read each, where neither group wraps.
    uint16_t sizes[2], pair[2];
    std::memcpy(sizes, m.At(Offset(dimensionCount, 1)), 4);
    std::memcpy(pair, m.At(subscripts), 4);
    if (pair[0] >= sizes[0] || pair[1] >= sizes[1]) RaiseError(in, kSubscriptOutOfRange);
    in.stackPointer = static_cast<uint16_t>(subscripts + 4);
    uint32_t index = uint32_t{pair[0]} * sizes[1] + pair[1];
    return static_cast<uint16_t>(dimensionCount + 5 + index * type);
  }
  uint32_t index = 0;
  for (int i = 0; i < dimensions; ++i) {
    uint16_t size = m.Word(static_cast<uint16_t>(dimensionCount + 1 + 2 * i));
    uint16_t subscript = m.Word(static_cast<uint16_t>(subscripts + 2 * i));
    if (subscript >= size) RaiseError(in, kSubscriptOutOfRange);
    index = index * size + subscript;
  }
  in.stackPointer = static_cast<uint16_t>(subscripts + 2 * dimensions);
  return static_cast<uint16_t>(dimensionCount + 1 + 2 * dimensions + index * type);
}

}  // namespace okb
