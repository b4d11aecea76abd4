// A cache of the text walks of FOR and WHILE, kept while the walked bytes are unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "base/data_area.h"

namespace okb {

// What a FOR or WHILE statement found when it walked its text: the end of its own statement
// and the NEXT or WEND that closes it. Both walks read only the bytes from where they start to
// the position after the closing keyword, so an entry keeps a copy of exactly those bytes and
// is used only while they are unchanged: edited, reloaded, chained or poked text, and line
// numbers rewritten as pointers, all make the statement walk its text again.
struct LoopScanCache {
  static constexpr int kEntries = 64;
  // Loops whose text is longer walk it every time; their bodies outweigh the walk anyway.
  static constexpr int kMaxBytes = 112;

  struct Entry {
    uint16_t start = 0;
    uint16_t line = 0;
    // Bytes kept from `start` on; 0 marks an unused entry.
    uint16_t length = 0;
    uint16_t statementEnd = 0;
    uint16_t closePosition = 0;
    uint16_t closeLine = 0;
    uint8_t kind = 0;
    std::array<uint8_t, kMaxBytes> text{};
  };
  std::array<Entry, kEntries> entries{};

  // The entry for a walk from `start` in line `line`, or nullptr when none matches the text.
  const Entry* Find(const DataArea& m, uint16_t start, uint16_t line, uint8_t kind) const {
    const Entry& entry = entries[start % kEntries];
    if (entry.length == 0 || entry.start != start || entry.line != line || entry.kind != kind ||
        std::memcmp(m.At(start), entry.text.data(), entry.length) != 0) {
      return nullptr;
    }
    return &entry;
  }

  // Records a walk whose closing keyword was found; text that is too long or wraps around the
  // end of the data area is not kept.
  void Store(const DataArea& m, uint16_t start, uint16_t line, uint8_t kind, uint16_t statementEnd,
             uint16_t closePosition, uint16_t closeLine) {
    if (closePosition < start || closePosition - start + 1 > kMaxBytes) return;
    Entry& entry = entries[start % kEntries];
    entry.start = start;
    entry.line = line;
    entry.kind = kind;
    entry.length = static_cast<uint16_t>(closePosition - start + 1);
    entry.statementEnd = statementEnd;
    entry.closePosition = closePosition;
    entry.closeLine = closeLine;
    std::memcpy(entry.text.data(), m.At(start), entry.length);
  }
};

}  // namespace okb
