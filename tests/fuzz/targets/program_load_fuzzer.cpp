// A program file given to LOAD, in any form (tokenised, protected, ASCII or neither): it loads
// or fails with a BASIC error, and what loaded lists, saves, loads again and runs.
#include "../fuzz_session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  okb::fuzz::PrepareFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  okb::fuzz::FuzzSession session;
  okb::fuzz::FuzzSession::PutFile("P.BAS", okb::fuzz::AsText(data, size));
  session.EnterAll(
      "LOAD \"P\"\nLIST\nSAVE \"Q\"\nSAVE \"R\",A\nLOAD \"Q\"\nLIST\nMERGE \"R\"\nRUN\n"
      "LOAD \"R\"\nRUN");
  return 0;
}
