// Matching the words file statements spell in letters (OUTPUT, APPEND, AS).
#include "files/file_words.h"

#include "base/errors.h"
#include "base/interp.h"
#include "program/char_fetch.h"

namespace okb {

namespace {

uint8_t Upper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

}  // namespace

bool MatchWord(Interp& in, const char* word) {
  CurrentChar(in);
  uint16_t at = in.textPointer;
  for (const char* w = word; *w; ++w, ++at) {
    if (Upper(in.mem.Byte(at)) != static_cast<uint8_t>(*w)) return false;
  }
  in.textPointer = static_cast<uint16_t>(at - 1);
  NextChar(in);
  return true;
}

void ExpectWord(Interp& in, const char* word) {
  if (!MatchWord(in, word)) RaiseError(in, kSyntaxError);
}

}  // namespace okb
