// Dispatch tables indexed by token, built at compile time from (token, handler) pairs so that
// a handler cannot sit at another token's position and no token of the range is left out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace okb {

struct Interp;

// Statement and function handlers share one form; what each expects on entry is said where the
// tables are declared.
using TokenHandler = void (*)(Interp&);

// A token and its handler; a pair with nullptr for the handler does not compile.
struct TokenEntry {
  constexpr TokenEntry() = default;
  constexpr TokenEntry(uint8_t entryToken, TokenHandler entryHandler)
      : token(entryToken), handler(entryHandler) {}
  TokenEntry(uint8_t, std::nullptr_t) = delete;

  uint8_t token = 0;
  TokenHandler handler = nullptr;
};

// A handler for every token from First to Last; the pairs may come in any order.
template <uint8_t First, uint8_t Last>
class TokenTable {
 public:
  static constexpr uint8_t kFirst = First;
  static constexpr uint8_t kLast = Last;
  static constexpr size_t kSize = Last - First + 1;

  // Fails to compile (a throw is not a constant expression) when a pair names a token outside
  // the range or one already named, or when a token of the range has no pair.
  template <size_t N>
  static consteval TokenTable Build(const TokenEntry (&pairs)[N]) {
    TokenTable table;
    std::array<bool, kSize> named{};
    for (const TokenEntry& pair : pairs) {
      if (pair.token < First || pair.token > Last) throw "token outside the table's range";
      if (named[pair.token - First]) throw "token named twice";
      named[pair.token - First] = true;
      table.handlers_[pair.token - First] = pair.handler;
    }
    for (bool isNamed : named) {
      if (!isNamed) throw "token of the range left out";
    }
    return table;
  }

  static constexpr bool Contains(uint8_t token) { return token >= First && token <= Last; }
  // `token` must be within the range.
  constexpr TokenHandler operator[](uint8_t token) const { return handlers_[token - First]; }

 private:
  constexpr TokenTable() = default;
  std::array<TokenHandler, kSize> handlers_{};
};

// Handlers of N tokens scattered over a wide range, found by a walk of the pairs.
template <size_t N>
class TokenList {
 public:
  // Fails to compile when a token is named twice.
  static consteval TokenList Build(const TokenEntry (&pairs)[N]) {
    TokenList list;
    for (size_t i = 0; i < N; ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (pairs[j].token == pairs[i].token) throw "token named twice";
      }
      list.pairs_[i] = pairs[i];
    }
    return list;
  }

  // The handler of `token`, nullptr when the list does not name it.
  constexpr TokenHandler Find(uint8_t token) const {
    for (const TokenEntry& pair : pairs_) {
      if (pair.token == token) return pair.handler;
    }
    return nullptr;
  }

 private:
  constexpr TokenList() = default;
  std::array<TokenEntry, N> pairs_{};
};

}  // namespace okb
