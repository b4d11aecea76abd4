#pragma once

#include <cstdint>
#include <cstring>

#include "base/data_area.h"

namespace okb {

// Words of the data area in one access for the hot paths (frames, fixed variables, line
// headers); only a word at the last address wraps around to the first byte.
inline uint16_t WordAt(const DataArea& m, uint16_t address) {
  if (address == 0xFFFF) return m.Word(address);
  uint16_t word;
  std::memcpy(&word, m.At(address), 2);
  return word;
}

inline void SetWordAt(const DataArea& m, uint16_t address, uint16_t word) {
  if (address == 0xFFFF) return m.SetWord(address, word);
  std::memcpy(m.At(address), &word, 2);
}

}  // namespace okb
