// AUTO: numbering the lines typed next.
#include "base/errors.h"
#include "base/interp.h"
#include "program/char_fetch.h"
#include "program/program_variables.h"
#include "program/line_commands.h"
#include "program/line_range.h"
#include "program/line_store.h"
#include "program/program_variables.h"

namespace okb {

void StatementAuto(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t start = 10;
  uint16_t increment = 10;
  uint8_t c = CurrentChar(in);
  if (StartsLineNumber(c)) {
    start = ReadLineNumberOrDot(in);
  } else if (c == ',') {
    start = 0;
  }
  if (CurrentChar(in) == ',') {
    c = NextChar(in);
    if (IsEndOfStatement(c)) {
      increment = m.Word(fv::AutoIncrement);
    } else if (c == constant::kLineNumber || IsDigitChar(c)) {
      bool tooLarge;
      increment = ReadLineNumber(in, &tooLarge);
      if (tooLarge) RaiseError(in, kSyntaxError);
    }
  }
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  if (increment == 0) RaiseError(in, kIllegalFunctionCall);

  m.SetWord(fv::AutoIncrement, increment);
  m.SetWord(fv::AutoNextLine, start);
  // Any nonzero mark turns AUTO on; the first prompt replaces it by the one it shows.
  m.SetByte(fv::AutoModeActive, ' ');
  ReturnToDirectMode(in, false);
}

}  // namespace okb
