// The protected form of a program file: SAVE ,P scrambles the tokenised program text so that
// it can be loaded and run but not read; loading the file unscrambles it.
#pragma once

#include <cstdint>
#include <span>

namespace okb {

// The first byte of a protected program file (a tokenised one starts with 0xFF).
inline constexpr uint8_t kProtectedMarker = 0xFE;

// Scrambles the bytes that follow the marker, counted from the first of them.
void ScrambleProgramText(std::span<uint8_t> bytes);
// Undoes ScrambleProgramText.
void UnscrambleProgramText(std::span<uint8_t> bytes);

}  // namespace okb
