// The fixed variables of event trapping and music.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"

namespace okb::fv {

// Event trapping and music, band 0x0900-0x09FF.
inline constexpr uint16_t EventTrapTable = 0x0900;  // 49 entries: status byte, handler word
inline constexpr uint16_t kEventTrapEntries = 49;
inline constexpr uint16_t kEventTrapEntrySize = 3;
inline constexpr uint16_t PendingEventCount = 0x0993;  // byte: entries that are ready
inline constexpr uint16_t PlayState = 0x0994;          // the 6 music bytes below
inline constexpr uint16_t kPlayStateSize = 6;
inline constexpr uint16_t PlayTempo = 0x0994;          // byte: quarter notes a minute, 32..255
inline constexpr uint16_t PlayDefaultLength = 0x0995;  // byte: L, 1 whole .. 64
inline constexpr uint16_t PlayNoteLength = 0x0996;     // byte: length of the note being built
inline constexpr uint16_t PlayOctave = 0x0997;         // byte: 0..6
inline constexpr uint16_t PlayArticulation = 0x0998;   // byte: 1 legato, 2 staccato, 3 normal
inline constexpr uint16_t PlayBackground = 0x0999;     // byte: 0 MF, 1 MB
inline constexpr uint16_t PlayTrapThreshold = 0x099A;  // byte: ON PLAY(n)'s n for PLAY ON

// The command-string engine shared by PLAY and DRAW: the string being run (its first
// character, the next one and how many are left), and the name of an "=" or X variable.
inline constexpr uint16_t MacroStringCount = 0x099B;    // byte
inline constexpr uint16_t MacroStringPointer = 0x099C;  // word
inline constexpr uint16_t MacroStringStart = 0x099E;    // word
inline constexpr uint16_t MacroNameBuffer = 0x09A0;     // 40 characters and a 0
inline constexpr uint16_t kMacroNameLength = 40;

static_assert(InBand(band::kSoundEvents, EventTrapTable, kEventTrapEntries* kEventTrapEntrySize) &&
              InBand(band::kSoundEvents, MacroNameBuffer, kMacroNameLength + 1));

}  // namespace okb::fv
