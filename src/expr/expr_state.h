#pragma once

#include <array>
#include <cstdint>

namespace okb {

// A direct-mapped cache from a variable's name to its VariableRecord, so that a lookup in a
// table of many variables does not scan the table. Entries are hints: a hit is checked
// against the record's name, and the whole cache is forgotten (a new generation) whenever the
// table's bounds change in a way the lookup did not make itself.
struct VariableCache {
  static constexpr int kEntries = 1024;
  struct Entry {
    uint32_t generation = 0;
    uint16_t record = 0;
  };
  std::array<Entry, kEntries> entries{};
  uint32_t generation = 1;
  uint16_t knownVariablesStart = 0;
  uint16_t knownArraysStart = 0;
};

// Host-side state of the evaluator and variables; what programs can see lives in the data area.
struct ExprState {
  VariableCache variableCache;
};

}  // namespace okb
