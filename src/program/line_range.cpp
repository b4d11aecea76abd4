// Reading a range of line numbers as LIST and DELETE take it.
#include "program/line_range.h"

#include "base/errors.h"
#include "base/interp.h"
#include "program/char_fetch.h"
#include "program/line_store.h"
#include "program/program_variables.h"
#include "program/tokens.h"

namespace okb {

// Reads a range of lines from the text pointer. ParseLineRange tests for each bound before
// ReadLineNumberOrDot consumes it, so a missing bound keeps its open default.
bool StartsLineNumber(uint8_t c) {
  return IsDigitChar(c) || c == '.' || c == constant::kLineNumber || c == constant::kLinePointer;
}

uint16_t ReadLineNumberOrDot(Interp& in) {
  if (CurrentChar(in) == '.') {
    NextChar(in);
    return in.mem.Word(fv::CurrentEditLine);
  }
  // ReadLineNumber would return the raw pointer. The number is looked up before NextChar, which
  // may fetch another constant.
  if (CurrentChar(in) == constant::kLinePointer) {
    uint16_t number = ConstantLineNumber(in);
    NextChar(in);
    return number;
  }
  bool tooLarge;
  uint16_t number = ReadLineNumber(in, &tooLarge);
  if (tooLarge) RaiseError(in, kSyntaxError);
  return number;
}

LineRange ParseLineRange(Interp& in) {
  LineRange range{0, kHighestLineNumber + 1};
  if (StartsLineNumber(CurrentChar(in))) {
    range.first = ReadLineNumberOrDot(in);
    // A lone 100 gives 100 to 100; 100- reopens the end.
    range.last = range.first;
  }
  if (CurrentChar(in) == token::kMinus) {
    range.last = kHighestLineNumber + 1;
    if (StartsLineNumber(NextChar(in))) range.last = ReadLineNumberOrDot(in);
  }
  return range;
}

}  // namespace okb
