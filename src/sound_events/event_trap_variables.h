#pragma once

#include <cstdint>

namespace okb::fv {

// Event trapping and music, band 0x0900-0x09FF.
inline constexpr uint16_t EventTrapTable = 0x0900;  // 49 entries: status byte, handler word
inline constexpr uint16_t kEventTrapEntries = 49;
inline constexpr uint16_t kEventTrapEntrySize = 3;
inline constexpr uint16_t PendingEventCount = 0x0993;  // byte: entries that are ready
inline constexpr uint16_t PlayState = 0x0994;          // 6 bytes: tempo, length, ... octave
inline constexpr uint16_t kPlayStateSize = 6;
inline constexpr uint16_t PlayTrapThreshold = 0x099A;  // byte: ON PLAY(n)'s n for PLAY ON

}  // namespace okb::fv
