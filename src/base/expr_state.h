// Host-side state of the evaluator: the variable caches and the evaluation depth.
#pragma once

#include <array>
#include <cstdint>

#include "base/name_site_cache.h"

namespace okb {

// Direct-mapped caches from a name to its VariableRecord (by address) and to its ArrayRecord
// (by offset from ArraysStart, which survives the shift of the array table when a simple
// variable is created), so that a lookup among many variables does not scan the tables.
// Entries are hints: a hit is checked against the record's name, and a cache is forgotten
// (a new generation) whenever its table changes in a way the lookup code did not make itself.
struct VariableCache {
  static constexpr int kEntries = 1024;
  static constexpr int kArrayEntries = 256;
  struct Entry {
    uint32_t generation = 0;
    uint16_t record = 0;
  };
  std::array<Entry, kEntries> entries{};
  std::array<Entry, kArrayEntries> arrayEntries{};
  uint32_t generation = 1;
  uint32_t arrayGeneration = 1;
  uint16_t knownVariablesStart = 0;
  uint16_t knownArraysStart = 0;
  uint16_t knownArraysSize = 0;
};

// Host-side state of the evaluator and variables; what programs can see lives in the data area.
struct ExprState {
  VariableCache variableCache;
  NameSiteCache nameSites;
  // Expression levels being evaluated; bounds the host recursion that user functions can
  // drive when CLEAR gave the interpreter's stack more room than the host's.
  int evaluationDepth = 0;
};

}  // namespace okb
