// KEY ON, KEY OFF, KEY LIST and KEY n, string: the function-key strings and their label line.
#include <array>

#include "console/console_statements.h"
#include "console/key_line.h"
#include "base/errors.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/string_space.h"
#include "files/file_io.h"
#include "program/char_fetch.h"
#include "program/tokens.h"
#include "sound_events/event_statements.h"

namespace okb {

namespace {

constexpr int kFunctionKeys = 10;
constexpr int kHighestTrapKey = 20;

void DefineKey(Interp& in) {
  int key = EvaluateInteger(in);
  ExpectChar(in, ',');
  uint16_t descriptor = EvaluateString(in);
  uint8_t length = in.mem[descriptor];
  std::array<uint8_t, 256> text;
  uint16_t address = in.mem.Word(static_cast<uint16_t>(descriptor + 1));
  for (int i = 0; i < length; ++i) text[i] = in.mem[static_cast<uint16_t>(address + i)];
  ReleaseTemporary(in, descriptor);
  if (key < 1 || key > kHighestTrapKey) RaiseError(in, kIllegalFunctionCall);
  if (key <= kFunctionKeys) {
    SetFunctionKeyString(in, key, text.data(), length);
  } else if (in.machine.MachKeyTrapControl(key_trap::kDefineKey, key, text.data(), length) < 0) {
    RaiseError(in, kIllegalFunctionCall);
  }
}

}  // namespace

void StatementKey(Interp& in) {
  uint8_t c = CurrentChar(in);
  if (c == token::kOn) {
    NextChar(in);
    KeyLineOn(in);
  } else if (c == token::kOff) {
    NextChar(in);
    KeyLineOff(in);
  } else if (c == token::kList) {
    NextChar(in);
    ListFunctionKeys(in);
  } else if (c == '(') {
    StatementKeyTrap(in);
  } else {
    DefineKey(in);
  }
}

}  // namespace okb
