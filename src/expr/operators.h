// The operators of expressions: their precedences, the relation masks and the logical
// operators' results, shared by the evaluator and decoded expressions.
#pragma once

#include <cstdint>

#include "program/tokens.h"

namespace okb {

// Precedences; the integer operators are also told apart by them.
inline constexpr uint8_t kRelationPrecedence = 100;
inline constexpr uint8_t kNegationPrecedence = 125;
inline constexpr uint8_t kNotPrecedence = 90;
inline constexpr uint8_t kPowerPrecedence = 127;
inline constexpr uint8_t kAndPrecedence = 0x50;
inline constexpr uint8_t kOrPrecedence = 0x46;
inline constexpr uint8_t kXorPrecedence = 0x3C;
inline constexpr uint8_t kEqvPrecedence = 0x32;
inline constexpr uint8_t kImpPrecedence = 0x28;
inline constexpr uint8_t kModPrecedence = 0x7A;
inline constexpr uint8_t kIntegerDividePrecedence = 0x7B;

// By operator index (token - 0xE9): + - * / ^ AND OR XOR EQV IMP MOD \.
inline constexpr uint8_t kOperatorPrecedenceTable[12] = {0x79, 0x79, 0x7C, 0x7C, 0x7F, 0x50,
                                                         0x46, 0x3C, 0x32, 0x28, 0x7A, 0x7B};

// The operators whose operands are converted to integers first.
inline bool IsIntegerOperator(uint8_t precedence) {
  return precedence < 0x51 || precedence == kModPrecedence ||
         precedence == kIntegerDividePrecedence;
}

// The relation symbols read into a mask; the result is true when the comparison's outcome is
// in it.
inline constexpr uint8_t kRelationGreater = 1;
inline constexpr uint8_t kRelationEqual = 2;
inline constexpr uint8_t kRelationLess = 4;

inline bool IsRelationToken(uint8_t c) {
  return c >= token::kGreater && c <= token::kLess;
}

inline uint8_t RelationBit(uint8_t c) {
  return c == token::kGreater ? kRelationGreater
         : c == token::kEqual ? kRelationEqual
                              : kRelationLess;
}

// -1 when the comparison's sign is one of the relations in `mask`, else 0.
inline int16_t RelationResult(uint8_t mask, int sign) {
  uint8_t outcome = sign > 0 ? kRelationGreater : sign == 0 ? kRelationEqual : kRelationLess;
  return (mask & outcome) ? -1 : 0;
}

// AND, OR, XOR, EQV and IMP on 16-bit words, told apart by precedence.
inline uint16_t LogicalResult(uint8_t precedence, uint16_t a, uint16_t b) {
  switch (precedence) {
    case kAndPrecedence:
      return a & b;
    case kOrPrecedence:
      return a | b;
    case kXorPrecedence:
      return a ^ b;
    case kEqvPrecedence:
      return static_cast<uint16_t>(~(a ^ b));
    default:
      return static_cast<uint16_t>(~a | b);
  }
}

}  // namespace okb
