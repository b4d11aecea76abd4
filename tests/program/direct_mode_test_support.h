#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../console/screen_test_support.h"
#include "base/errors.h"
#include "core/direct_mode.h"
#include "program/line_store.h"
#include "program/lister.h"

namespace okb {

// The direct-mode loop on the emulated screen, fed by queued keys.
class DirectModeScreenTest : public ScreenTest {
 protected:
  // Runs the direct-mode loop over the queued keys; SYSTEM typed last ends it.
  void RunDirectMode() {
    Type("SYSTEM\r");
    EXPECT_THROW(DirectModeLoop(in_), InterpreterExit);
  }

  // Program line `number` as LIST shows it, or "<none>".
  std::string ListedLine(uint16_t number) {
    bool found;
    uint16_t record = FindLine(in_, number, &found);
    if (!found) return "<none>";
    uint16_t length = ExpandLine(in_, record);
    return std::string(in_.program.lineBuffer.begin(), in_.program.lineBuffer.begin() + length);
  }
};

}  // namespace okb
