// The protected form of a program file: SAVE ,P scrambles the tokenised program text so that
// it can be loaded and run but not read; loading the file unscrambles it.
#include "files/protected_program.h"

#include <cstddef>

namespace okb {

namespace {

// Two keys of co-prime lengths: byte i is mixed with key13[i mod 13] and key11[i mod 11], and
// shifted by amounts that count down with the same two positions.
constexpr uint8_t kKey13[13] = {0xA9, 0x84, 0x8D, 0xCD, 0x75, 0x83, 0x43,
                                0x63, 0x24, 0x83, 0x19, 0xF7, 0x9A};
constexpr uint8_t kKey11[11] = {0x1E, 0x1D, 0xC4, 0x77, 0x26, 0x97, 0xE0, 0x74, 0x59, 0x88, 0x7C};

}  // namespace

void ScrambleProgramText(std::span<uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    int step13 = static_cast<int>(i % 13);
    int step11 = static_cast<int>(i % 11);
    uint8_t c = static_cast<uint8_t>(bytes[i] - (13 - step13));
    c ^= kKey13[step13] ^ kKey11[step11];
    bytes[i] = static_cast<uint8_t>(c + (11 - step11));
  }
}

void UnscrambleProgramText(std::span<uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    int step13 = static_cast<int>(i % 13);
    int step11 = static_cast<int>(i % 11);
    uint8_t c = static_cast<uint8_t>(bytes[i] - (11 - step11));
    c ^= kKey13[step13] ^ kKey11[step11];
    bytes[i] = static_cast<uint8_t>(c + (13 - step13));
  }
}

}  // namespace okb
