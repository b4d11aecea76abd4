// Host-side state of the statement loop and error trapping.
#pragma once

#include <cstdint>

#include "base/decoded_statements.h"
#include "base/loop_scan_cache.h"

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
  // The run state last told to the machine layer: jumps tell it on every GOTO, and the notice
  // is only passed on when the state changes.
  bool machineKnowsProgramRuns = false;
  // Debug builds check the data area's invariants after every statement while this is set
  // (the tests set it; see core/data_area_check.h).
  bool checkDataArea = false;
  // The text walks of FOR and WHILE statements run before.
  LoopScanCache loopScans;
  // Statements run from their decoded forms when this is set (OKBASIC_DECODED=0 and the host
  // option --no-decode clear it at start-up, before any statement runs: once a statement is
  // decoded the table is used without asking again).
  bool decode = true;
  // Counts the changes that make decoded statements stale; see ForgetDecodedStatements.
  uint32_t decodeGeneration = 1;
  DecodedStatements decoded;
};

// Every decoded statement is stale: called by every change of what decoded forms hold, the
// program text, the place and shape of variables and arrays, the DEF types, and by stores a
// program makes into the interpreter's memory (POKE, BLOAD, machine code).
inline void ForgetDecodedStatements(ExecState& exec) {
  ++exec.decodeGeneration;
}

}  // namespace okb
