// The name-site cache: for a place in the program text, the variable record its name found.
#pragma once

#include <array>
#include <cstdint>

namespace okb {

// Remembers, for each place in the text where a variable name was looked up, the record the
// lookup found, so that running the same statement again neither parses the name nor searches
// the table. An entry keeps copies of the raw text bytes it was made from (the name, its
// suffix and blanks, and the next significant character) and of the record's name bytes. A
// hit needs both to be unchanged, the DEF type of an unsuffixed name to be the same and the
// variable cache to be in the generation the entry was made in; edited or reused text, new DEF
// types, rebuilt tables and poked records therefore all take the full lookup again.
struct NameSiteCache {
  static constexpr int kEntries = 2048;
  // Both copies are compared as one 8-byte word: text up to 8 bytes, names up to 6 characters.
  static constexpr int kMaxBytes = 8;
  struct Entry {
    // The copies and the masks that select their bytes from 8-byte reads.
    uint64_t text = 0;
    uint64_t textMask = 0;
    uint64_t recordName = 0;
    uint64_t recordNameMask = 0;
    // Generation of the simple-variable or array cache; 0 never matches.
    uint32_t generation = 0;
    uint16_t site = 0;
    // A VariableRecord's address, or an ArrayRecord's offset from ArraysStart.
    uint16_t record = 0;
    // The DefaultTypeTable byte that gave the type, or 0 when the name has a suffix.
    uint16_t typeSource = 0;
    // Raw bytes from the site to the next significant character (which is compared too).
    uint8_t textLength = 0;
    uint8_t recordNameLength = 0;
    uint8_t type = 0;
    bool array = false;
  };
  std::array<Entry, kEntries> entries{};

  Entry& At(uint16_t site) { return entries[site % kEntries]; }
};

}  // namespace okb
