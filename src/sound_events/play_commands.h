// The music commands of PLAY strings.
#pragma once

#include <span>

#include "sound_events/macro_string.h"

namespace okb {

// Notes A..G with sharps, flats, lengths and dots; N, O, <, >, L, T, P; MF, MB, ML, MS, MN;
// X substrings.
extern const std::span<const MacroCommand> kPlayCommands;

}  // namespace okb
