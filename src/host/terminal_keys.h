// Terminal input decoded into PC keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/key_codes.h"

namespace okb {

// A key press decoded from terminal input, with the PC scan code and shift state that
// user-defined trap keys compare.
struct TerminalKey {
  bool isBreak = false;
  KeyCode code = kNoKey;
  uint8_t scanCode = 0;
  uint8_t shiftState = 0;
};

// Turns the bytes an xterm-compatible terminal sends (UTF-8 text, control characters, escape
// sequences for cursor and function keys, ESC prefixes for Alt) into PC key codes. Ctrl+C is
// the break key. A lone ESC is only known to be the Esc key when no more bytes follow soon:
// the caller calls Flush after a short quiet time.
class TerminalKeyParser {
 public:
  void Feed(const uint8_t* bytes, size_t count, std::vector<TerminalKey>& keys);
  void Flush(std::vector<TerminalKey>& keys);
  bool HasPartialInput() const { return !pending_.empty(); }

 private:
  // Decodes one key from the start of pending_; returns the bytes used, 0 when incomplete.
  size_t DecodeOne(bool final, std::vector<TerminalKey>& keys);
  size_t DecodeEscape(bool final, std::vector<TerminalKey>& keys);
  size_t DecodeCsi(size_t start, std::vector<TerminalKey>& keys, bool alt);

  std::string pending_;
};

}  // namespace okb
