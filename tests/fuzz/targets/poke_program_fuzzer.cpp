// Random bytes POKEd into the data area, then a fixed program that creates variables, builds
// strings, writes and reads files, saves, loads and lists, each once in each form (every input
// runs all of it). Each three input bytes are an address and a value; addresses fall in the
// fixed variables unless the first byte's top bit is set, so that the boundary words and their
// neighbours are hit often.
#include "../fuzz_session.h"
#include "base/fixed_variables.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  okb::fuzz::PrepareFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  okb::fuzz::FuzzSession session;
  session.EnterAll(
      "10 ON ERROR GOTO 100\n"
      "30 A=1:B%=2:C#=3:D$=\"HELLO\"+STR$(A):DIM E(5),F$(3):F$(1)=D$+D$\n"
      "40 G$=STRING$(200,\"X\"):FOR I=1 TO 3:E(I)=I*I:NEXT:PRINT A;D$;F$(1);FRE(\"\")\n"
      "50 SAVE \"Q\",A:OPEN \"O\",#1,\"D\":PRINT #1,D$:CLOSE:FILES\n"
      "60 OPEN \"I\",#1,\"D\":INPUT #1,H$:CLOSE:LIST 10-40\n"
      "70 LOAD \"Q\"\n"
      "90 END\n"
      "100 N=N+1:IF N<20 THEN RESUME NEXT ELSE END");
  const okb::DataArea& m = session.in().mem;
  for (size_t i = 0; i + 3 <= size; i += 3) {
    unsigned address = data[i] << 8 | data[i + 1];
    if (!(data[i] & 0x80)) address %= okb::fv::kFixedVariablesEnd;
    m.SetByte(static_cast<uint16_t>(address), data[i + 2]);
  }
  // Bytes POKEd into the data area may break any of its invariants, as POKE itself may.
  session.in().exec.checkDataArea = false;
  session.EnterAll("RUN\nLIST\nSAVE \"R\"\nLOAD \"R\"\nPRINT FRE(0)");
  return 0;
}
