// Selecting an array element by the subscripts waiting on the interpreter's stack, or by a
// subscript the decoded forms convert themselves.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/errors.h"
#include "base/interp.h"
#include "expr/variable_records.h"
#include "number/accumulator.h"
#include "number/conversions.h"
#include "number/float_core.h"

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

// The element address as the decoded forms find it, by subscripts that are converted as the
// subscript reader converts them: each step below is false where the reader or the look-up
// would raise an error, and the caller leaves that case to the routines that raise it.

inline int32_t IntegerAt(const uint8_t* base, uint16_t address) {
  int16_t value;
  std::memcpy(&value, base + address, 2);
  return value;
}

inline SingleBits SingleAt(const uint8_t* base, uint16_t address) {
  SingleBits value;
  std::memcpy(&value, base + address, 4);
  return value;
}

// A subscript as the subscript reader takes it, less the option base (1 or 0), into
// `*subscript`: false where the reader would raise an error or the element look-up would find
// it below the base. Negative is "Illegal function call"; a 0 under OPTION BASE 1 is out of
// range.
[[gnu::always_inline]] inline bool BasedSubscript(int32_t value, int optionBase,
                                                  int32_t* subscript) {
  *subscript = value - optionBase;
  return *subscript >= 0;
}

// A single subscript rounded as CINT rounds it; false where that is "Overflow".
[[gnu::always_inline]] inline bool SingleSubscript(SingleBits single, int32_t* value) {
  uint32_t exponent = single >> 24;
  if (exponent - 129 <= 13 && !(single & float_core::kSingleSignBit)) {
    // From 1 up to 16384 by shifts, rounded on the highest bit dropped.
    uint32_t fraction = (single & float_core::kSingleMantissaMask) | float_core::kSingleHiddenBit;
    *value = static_cast<int32_t>(((fraction >> (151 - exponent)) + 1) >> 1);
    return true;
  }
  int16_t integer;
  if (!RoundSingleToInteger(single, &integer)) return false;
  *value = integer;
  return true;
}

// A subscript from `source` (0 for a constant, or a variable's type) and `at` (the constant
// or the variable's value address) as the subscript reader takes it, less the option base.
[[gnu::always_inline]] inline bool ConvertedSubscript(const uint8_t* base, uint8_t source,
                                                      uint16_t at, int optionBase,
                                                      int32_t* subscript) {
  int32_t value;
  switch (source) {
    case kIntegerType:
      value = IntegerAt(base, at);
      break;
    case kSingleType:
      if (!SingleSubscript(SingleAt(base, at), &value)) return false;
      break;
    default:
      value = static_cast<int16_t>(at);
      break;
  }
  return BasedSubscript(value, optionBase, subscript);
}

// The address of the element of `record` (elements of `bytes` bytes, one dimension) whose
// subscript comes from `source` and `at` as ConvertedSubscript takes them; false where the
// element look-up would raise an error. The record's dimension count and size are read each time.
[[gnu::always_inline]] inline bool DirectElementAddress(const DataArea& m, uint16_t record,
                                                        uint8_t source, uint16_t at, int optionBase,
                                                        uint8_t bytes, uint16_t* address) {
  uint16_t dimensionCount = ArrayRecordDimensions(m, record);
  // DataArea::Word's read, kept inline where the statement loop runs this.
  auto size = [&m](uint16_t at) {
    if (at == 0xFFFF) [[unlikely]]
      return m.Word(at);
    uint16_t word;
    std::memcpy(&word, m.At(at), 2);
    return word;
  };
  int32_t subscript;
  if (m.Byte(dimensionCount) != 1 ||
      !ConvertedSubscript(m.base(), source, at, optionBase, &subscript) ||
      static_cast<uint32_t>(subscript) >= size(Offset(dimensionCount, 1))) {
    return false;
  }
  *address = static_cast<uint16_t>(dimensionCount + 3 + static_cast<uint32_t>(subscript) * bytes);
  return true;
}

}  // namespace okb
