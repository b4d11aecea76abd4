// The number scanner on arbitrary text (VAL, and INPUT's numbers through it): every double it
// gives prints as text that scans back to a value printing the same (below the largest
// values, whose printed digits round past the largest number and overflow); singles are
// scanned and printed without that check, as seven digits do not tell every single apart
// (8900967424 prints as 8.900968E+09, which scans to 8900968448).
#include "../fuzz_session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  okb::fuzz::PrepareFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  okb::fuzz::FuzzSession session;
  okb::fuzz::FuzzSession::PutFile("F", okb::fuzz::AsText(data, size));
  session.EnterAll(
      "OPEN \"I\",#1,\"F\":LINE INPUT #1,T$:CLOSE\n"
      "A=VAL(T$):B$=STR$(A):C=VAL(B$):D$=STR$(C)\n"
      "A#=VAL(T$):B$=STR$(A#):IF ABS(A#)<1D+38 AND STR$(VAL(B$))<>B$ THEN OPEN "
      "\"O\",#2,\"BAD\":CLOSE\n"
      "OPEN \"I\",#1,\"F\":INPUT #1,N,M#:CLOSE");
  if (!session.Broken() && okb::fuzz::FuzzSession::FileExists("BAD")) __builtin_trap();
  return 0;
}
