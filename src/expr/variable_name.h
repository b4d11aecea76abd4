// Variable names as the tables key them.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// A parsed variable name as the tables key it: ValueType, first character (bit 7 set for a
// user function), second character or 0, and the third to last characters with bit 7 set.
struct VariableName {
  static constexpr int kMaxLength = 40;
  uint8_t type = 0;
  uint8_t first = 0;
  uint8_t second = 0;
  uint8_t extensionLength = 0;
  uint8_t extension[kMaxLength - 2] = {};
  uint32_t hash = 0;
};

// Reads a name at the text pointer: a letter, then letters, digits and '.', at most 40 in
// all ("Syntax error" otherwise), then an optional type suffix % ! # $; without one the type
// comes from DefaultTypeTable. Leaves the text pointer on the next significant character.
VariableName ParseVariableName(Interp& in);

// True when the record at `record` (simple or array) carries exactly this name and type.
bool RecordHasName(Interp& in, uint16_t record, const VariableName& name);

}  // namespace okb
