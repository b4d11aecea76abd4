// INPUT# and LINE INPUT# items read from a file of arbitrary bytes, and READ items from DATA
// lines made of them.
#include <string>

#include "../fuzz_session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  okb::fuzz::PrepareFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = okb::fuzz::AsText(data, size);
  okb::fuzz::FuzzSession session;
  okb::fuzz::FuzzSession::PutFile("F", bytes);
  session.EnterAll(
      "OPEN \"I\",#1,\"F\":FOR I=1 TO 40:INPUT #1,A$,B,C%,D#:NEXT\nCLOSE\n"
      "OPEN \"I\",#1,\"F\":FOR I=1 TO 40:LINE INPUT #1,L$:INPUT #1,E!:NEXT\nCLOSE");
  // DATA lines: the bytes as typed after DATA, split where a typed line would end.
  std::string line;
  int number = 10;
  for (char c : bytes) {
    if (c == '\r' || c == '\n' || c == '\0' || line.size() >= 240) {
      session.Enter(std::to_string(number) + " DATA " + line);
      number += 10;
      line.clear();
      if (c == '\r' || c == '\n' || c == '\0') continue;
    }
    line += c;
  }
  session.Enter(std::to_string(number) + " DATA " + line);
  session.Enter("RESTORE:FOR I=1 TO 40:READ A$,B,C%,D#:NEXT");
  session.Enter("RESTORE:FOR I=1 TO 40:READ A$:NEXT");
  return 0;
}
