// KEY ON, KEY OFF, KEY LIST and KEY n, string: the function-key strings and their label line.
#include <array>

#include "base/errors.h"
#include "base/interp.h"
#include "console/console_statements.h"
#include "expr/evaluator.h"
#include "expr/string_space.h"
#include "files/file_io.h"
#include "program/char_fetch.h"
#include "program/tokens.h"
#include "screen/key_line.h"

namespace okb {

namespace {

// Dispatches on what follows KEY: ON and OFF switch the label line, LIST writes out the strings,
// and anything else is parsed as a definition. A definition goes one of two ways by its number: 1
// to 10 store a function-key string, 11 to 20 are handed to the machine layer as trap keys.
constexpr int kFunctionKeys = 10;
constexpr int kHighestTrapKey = 20;

void DefineKey(Interp& in) {
  int key = EvaluateInteger(in);
  ExpectChar(in, ',');
  uint16_t descriptor = EvaluateString(in);
  uint8_t length = in.mem[descriptor];
  std::array<uint8_t, 256> text;
  uint16_t address = in.mem.Word(Offset(descriptor, 1));
  // The characters are copied out before the descriptor is released, so neither destination reads
  // string space afterwards. The length is one byte, so at most 255 characters land in the
  // 256-byte array.
  for (int i = 0; i < length; ++i) text[i] = in.mem[Offset(address, i)];
  ReleaseTemporary(in, descriptor);
  if (key < 1 || key > kHighestTrapKey) RaiseError(in, kIllegalFunctionCall);
  if (key <= kFunctionKeys) {
    SetFunctionKeyString(in, key, text.data(), length);
  } else if (in.machine.MachKeyTrapControl(key_trap::kDefineKey, key, text.data(), length) < 0) {
    RaiseError(in, kIllegalFunctionCall);
  }
}

// KEY LIST: each key's string, a carriage return shown as an arrow.
void ListFunctionKeys(Interp& in) {
  for (int key = 1; key <= kFunctionKeys; ++key) {
    WriteChar(in, 'F');
    if (key == 10) WriteChar(in, '1');
    // Gives the last digit only: key 10 has already written its "1", and 10 % 10 adds the "0".
    WriteChar(in, static_cast<uint8_t>('0' + key % 10));
    WriteChar(in, ' ');
    uint16_t text = FunctionKeyString(key);
    for (uint8_t c; (c = in.mem[text]) != 0; ++text) WriteChar(in, c == '\r' ? 0x1B : c);
    NewLine(in);
  }
}

}  // namespace

void StatementFunctionKeys(Interp& in) {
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
  } else {
    DefineKey(in);
  }
}

}  // namespace okb
