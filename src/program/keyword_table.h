// The keywords: their text and the token each is stored as.
#pragma once

#include <cstdint>
#include <span>

namespace okb {

// One keyword of the tokenizer's tables: its full text and how it is stored (a one-byte token
// when `prefix` is 0, else the prefix byte 0xFF, 0xFE or 0xFD followed by `token`).
struct Keyword {
  const char* text;
  uint8_t prefix;
  uint8_t token;
};

// The keywords of one initial letter (A-Z) in search order: the first table holds one-byte
// tokens and FF functions, the second FE statements and FD functions. The first full match in
// a list decides, so the order matters (DEFSTR before DEF, GOTO before GO TO before GOSUB).
std::span<const Keyword> FirstTableKeywords(uint8_t letter);
std::span<const Keyword> SecondTableKeywords(uint8_t letter);

// The text of a stored token for the lister: keywords, the operators and the apostrophe.
// `prefix` is 0 for one-byte tokens. Returns nullptr for a byte that is no token.
const char* TokenText(uint8_t prefix, uint8_t token);

// Keywords after which a number is a line number (GOTO 100, LIST 10-20, ERL=100).
bool IsLineNumberKeyword(uint8_t token);

// The token of an operator character (+ - * / ^ \ ' > = <), or 0 for any other character.
uint8_t OperatorToken(uint8_t c);

}  // namespace okb
