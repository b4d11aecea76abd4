// Host-side state of the program-text subsystem: the lister's line and the "Ok" suppression.
#pragma once

#include <array>
#include <cstdint>

namespace okb {

// Host-side state of the program-text subsystem; what programs can see lives in the data area.
struct ProgramState {
  // The lister's expansion of one line (at most 255 characters and a NUL). It is scratch text
  // that no program can address, so it lives on the host side.
  std::array<uint8_t, 256> lineBuffer{};

  // Set by a statement that returns to direct mode without "Ok" (EDIT, AUTO).
  bool skipOk = false;
};

}  // namespace okb
