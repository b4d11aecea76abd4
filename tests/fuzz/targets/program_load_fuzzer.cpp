// A program file given to LOAD, in any form (tokenised, protected, ASCII or neither): it loads
// or fails with a BASIC error, and what loaded lists, saves in both forms, loads and merges
// again and runs.
#include "../fuzz_session.h"
#include "base/fixed_variables.h"

namespace {

// A tokenised file is program text as it stands: LOAD relinks its lines but keeps them in the
// file's order, so line numbers that do not ascend are the file's, not a fault of the
// interpreter.
bool LinesAscend(const okb::Interp& in) {
  const okb::DataArea& m = in.mem;
  uint16_t record = m.Word(okb::fv::ProgramTextStart);
  int32_t previous = -1;
  for (int lines = 0; lines < 0x8000 && m.Word(record) != 0; ++lines) {
    uint16_t number = m.Word(static_cast<uint16_t>(record + 2));
    if (number <= previous || m.Word(record) <= record) return false;
    previous = number;
    record = m.Word(record);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  okb::fuzz::PrepareFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  okb::fuzz::FuzzSession session;
  okb::fuzz::FuzzSession::PutFile("P.BAS", okb::fuzz::AsText(data, size));
  if (size > 0 && data[0] == 0xFF) session.in().exec.checkDataArea = false;
  session.Enter("LOAD \"P\"");
  if (size > 0 && data[0] == 0xFF) session.in().exec.checkDataArea = LinesAscend(session.in());
  session.EnterAll("LIST\nSAVE \"Q\"\nSAVE \"R\",A\nLOAD \"Q\"\nLIST\nMERGE \"R\"\nRUN");
  return 0;
}
