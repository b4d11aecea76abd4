// PRINT USING with an arbitrary format and arbitrary values: the format is the input's first
// line, the values its next bytes taken as the raw integer, single and double formats.
#include "../fuzz_session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  okb::fuzz::PrepareFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  okb::fuzz::FuzzSession session;
  okb::fuzz::FuzzSession::PutFile("F", okb::fuzz::AsText(data, size));
  session.EnterAll(
      "OPEN \"I\",#1,\"F\":LINE INPUT #1,F$:V$=INPUT$(14,#1):CLOSE\n"
      "V$=V$+STRING$(14,0):C%=CVI(V$):B!=CVS(MID$(V$,3,4)):A#=CVD(MID$(V$,7,8))\n"
      "PRINT USING F$;A#;B!;C%\nPRINT USING F$;F$;A#\nPRINT USING F$;B!,V$\n"
      "OPEN \"O\",#1,\"G\":PRINT #1,USING F$;A#;B!;C%;V$:CLOSE\nLPRINT USING F$;C%");
  return 0;
}
