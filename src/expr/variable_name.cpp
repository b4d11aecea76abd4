// Parsing a variable name from text, and comparing it with a record's name.
#include "expr/variable_name.h"

#include "base/errors.h"
#include "base/interp.h"
#include "expr/expr_variables.h"
#include "program/char_fetch.h"

namespace okb {

namespace {

// Turns name text into a VariableName of characters, type and hash, and compares such a name with
// a table record. Parsing steps with NextChar and leaves the text pointer on the first character
// after the name and its suffix.
bool IsNameChar(uint8_t c) {
  return IsLetterChar(c) || IsDigitChar(c) || c == '.';
}

uint32_t MixHash(uint32_t hash, uint8_t byte) {
  return (hash ^ byte) * 16777619u;
}

}  // namespace

VariableName ParseVariableName(Interp& in) {
  VariableName name;
  uint8_t c = CurrentChar(in);
  if (!IsLetterChar(c)) RaiseError(in, kSyntaxError);
  name.first = c;
  uint32_t hash = MixHash(2166136261u, c);
  int length = 1;
  for (c = NextChar(in); IsNameChar(c); c = NextChar(in)) {
    if (++length > VariableName::kMaxLength) RaiseError(in, kSyntaxError);
    if (length == 2) {
      name.second = c;
    } else {
      // From the third character on, the name goes into the extension with the high bit set: ABC1
      // gives A, B, then 0xC3 and 0xB1.
      name.extension[name.extensionLength++] = static_cast<uint8_t>(c | 0x80);
    }
    hash = MixHash(hash, c);
  }
  switch (c) {
    case '%':
      name.type = 2;
      break;
    case '$':
      name.type = 3;
      break;
    case '!':
      name.type = 4;
      break;
    case '#':
      name.type = 8;
      break;
    default:
      name.type = in.mem.Byte(static_cast<uint16_t>(fv::DefaultTypeTable + name.first - 'A'));
  }
  if (c == '%' || c == '$' || c == '!' || c == '#') NextChar(in);
  // The type is part of a variable's identity, so A% and A$ hash differently.
  name.hash = MixHash(hash, name.type);
  return name;
}

bool RecordHasName(Interp& in, uint16_t record, const VariableName& name) {
  const uint8_t* r = in.mem.At(record);
  // The extension lengths must agree before the loop, which uses that length as its bound.
  if (r[0] != name.type || r[1] != name.first || r[2] != name.second ||
      r[3] != name.extensionLength) {
    return false;
  }
  for (int i = 0; i < name.extensionLength; ++i) {
    if (r[4 + i] != name.extension[i]) return false;
  }
  return true;
}

}  // namespace okb
