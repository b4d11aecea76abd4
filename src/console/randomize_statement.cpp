// RANDOMIZE [expression]: a new seed for RND, asked for on the console when none is given.
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "console/console_statements.h"
#include "console/line_editor.h"
#include "expr/evaluator.h"
#include "number/accumulator.h"
#include "number/random.h"
#include "program/char_fetch.h"
#include "program/number_scan.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"

namespace okb {

namespace {

// Asks on the console until a line holds one number (or nothing, which is 0); a seed outside
// the integer range is "Overflow".
uint16_t AskForSeed(Interp& in) {
  uint16_t statementPosition = in.textPointer;
  for (;;) {
    ConsoleWriteText(in, "Random number seed (-32768 to 32767)? ");
    if (!ReadInputLine(in, false)) in.upward.breakProgram(in);
    in.textPointer = fv::LineInputBuffer;
    ScanNumber(in);
    if (CurrentChar(in) == 0) break;
  }
  in.textPointer = statementPosition;
  ConvertAccumulator(in, kIntegerType);
  return static_cast<uint16_t>(AccumulatorInteger(in));
}

}  // namespace

void StatementRandomize(Interp& in) {
  uint16_t seedWord;
  if (IsEndOfStatement(CurrentChar(in))) {
    seedWord = AskForSeed(in);
  } else {
    EvaluateExpression(in);
    uint8_t type = AccumulatorType(in);
    if (type == kStringType) RaiseError(in, kIllegalFunctionCall);
    // A floating seed folds its (upper) four bytes into one word.
    seedWord = in.mem.Word(fv::NumericAccumulator);
    if (type != kIntegerType) seedWord ^= in.mem.Word(fv::NumericAccumulator + 2);
  }
  SeedRandomNumbers(in, seedWord);
}

}  // namespace okb
