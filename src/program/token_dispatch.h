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

struct TokenEntry {
  uint8_t token;
  TokenHandler handler;
};

// A handler for every token from First to Last; the pairs may come in any order.
template <uint8_t First, uint8_t Last>
class TokenTable {
 public:
  static constexpr uint8_t kFirst = First;
  static constexpr uint8_t kLast = Last;
  static constexpr size_t kSize = Last - First + 1;

  // Fails to compile (a throw is not a constant expression) when a pair names a token outside
  // the range or one already named, when a handler is missing, or when a token has no pair.
  template <size_t N>
  static consteval TokenTable Build(const TokenEntry (&pairs)[N]) {
    TokenTable table;
    std::array<bool, kSize> named{};
    for (const TokenEntry& pair : pairs) {
      if (pair.token < First || pair.token > Last) throw "token outside the table's range";
      if (named[pair.token - First]) throw "token named twice";
      if (pair.handler == nullptr) throw "token without a handler";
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
  // Fails to compile when a token is named twice or a handler is missing.
  static consteval TokenList Build(const TokenEntry (&pairs)[N]) {
    TokenList list;
    for (size_t i = 0; i < N; ++i) {
      if (pairs[i].handler == nullptr) throw "token without a handler";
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
