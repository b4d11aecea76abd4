// Line references in token text: line numbers and the line pointers that replace them.
#pragma once

#include <cstdint>

#include "base/data_area.h"
#include "program/tokens.h"

namespace okb {

// The two significant bytes that came before a line reference in its line (tokens with their
// prefix byte only, characters, constant codes; blanks skipped), 0 where the line has none.
struct PrecedingBytes {
  uint8_t last = 0;
  uint8_t beforeLast = 0;
};

// Walks the token text of one stored line to its terminating 0 and returns that 0's address.
// Embedded constants are stepped over as a whole, so their value bytes are never taken for an
// end of line; bytes inside strings, DATA items and remarks are characters as typed. For every
// line-number or line-pointer constant `onLineReference(codeAddress, precedingBytes)` is
// called.
template <typename OnLineReference>
uint16_t WalkLineReferences(const DataArea& m, uint16_t text, OnLineReference onLineReference) {
  PrecedingBytes preceding;
  bool inString = false;
  bool inData = false;
  for (uint16_t at = text;; ++at) {
    uint8_t c = m[at];
    if (c == 0) return at;
    if (c == '"') {
      inString = !inString;
      if (!inData) preceding = PrecedingBytes{c, preceding.last};
      continue;
    }
    if (inString) continue;
    if (inData) {
      if (c == ':') inData = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n') continue;
    switch (c) {
      case token::kData:
        inData = true;
        break;
      case token::kRem:  // the rest of the line is a remark
        while (m[Offset(at, 1)] != 0) ++at;
        break;
      case token::kPrefixFD:
      case token::kPrefixFE:
      case token::kPrefixFF:
        if (m[Offset(at, 1)] != 0) ++at;
        break;
      case constant::kLinePointer:
      case constant::kLineNumber:
        onLineReference(at, preceding);
        at = static_cast<uint16_t>(at + 2);
        break;
      case constant::kOctal:
      case constant::kHex:
      case constant::kByte:
      case constant::kInteger:
      case constant::kSingle:
      case constant::kDouble:
        at = static_cast<uint16_t>(at + ConstantValueLength(c));
        break;
      default:
        break;
    }
    preceding = PrecedingBytes{c, preceding.last};
  }
}

// WalkLineReferences for callers that need only the address of each line reference.
template <typename OnLineReference>
uint16_t WalkLineText(const DataArea& m, uint16_t text, OnLineReference onLineReference) {
  return WalkLineReferences(m, text, [&](uint16_t at, PrecedingBytes) { onLineReference(at); });
}

}  // namespace okb
