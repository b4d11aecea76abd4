#pragma once

#include <cstdint>

namespace okb {

// Host-side state of the statement loop and error trapping; what programs can see lives in the
// data area.
struct ExecState {
  // Address of the keyword of the statement being dispatched: statements whose text is stored
  // as typed (REM, DATA) skip it from there rather than through the character fetch.
  uint16_t keywordAddress = 0;
  // Set by ON ERROR GOTO 0 inside a handler: the error being handled is raised again keeping
  // the recorded error line.
  bool reraiseHandledError = false;
};

}  // namespace okb
