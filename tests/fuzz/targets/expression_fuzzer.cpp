// The expression evaluator on arbitrary token text: `X=` followed by the input's bytes, as if
// they were a stored line's tokens (constants, line pointers and all), run as a statement.
#include <algorithm>
#include <cstring>

#include "../fuzz_session.h"
#include "base/fixed_variables.h"
#include "program/program_variables.h"
#include "program/tokens.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  okb::fuzz::PrepareFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  okb::fuzz::FuzzSession session;
  okb::Interp& in = session.in();
  const okb::DataArea& m = in.mem;
  size_t length = std::min<size_t>({size, okb::fv::kDirectModeBufferTextSize - 2,
                                    static_cast<size_t>(std::find(data, data + size, 0) - data)});
  m.SetByte(okb::fv::DirectModeBuffer, 'X');
  m.SetByte(okb::fv::DirectModeBuffer + 1, okb::token::kEqual);
  std::memcpy(m.At(okb::fv::DirectModeBuffer + 2), data, length);
  m.Fill(static_cast<uint16_t>(okb::fv::DirectModeBuffer + 2 + length), 0, 3);
  session.RunDirectModeBuffer();
  session.Enter("PRINT X;FRE(\"\")");
  return 0;
}
