// The overflow and division-by-zero report: an error when trapped, a notice otherwise.
#include "number/overflow_report.h"

#include "screen/console_output.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "number/accumulator.h"
#include "number/double_arithmetic.h"
#include "number/single_arithmetic.h"

namespace okb {

namespace {

// The OR sets the sign bit just below the exponent byte: bit 55 of a double, bit 23 of a single.
void SetLargestValue(Interp& in, bool negative) {
  in.mem[fv::ResultSign] = negative ? 0x80 : 0;
  if (AccumulatorType(in) == kDoubleType) {
    SetAccumulatorDouble(in, kLargestDouble | (negative ? DoubleBits{1} << 55 : 0));
  } else {
    SetAccumulatorSingle(in, kLargestSingle | (negative ? SingleBits{1} << 23 : 0));
  }
}

void Report(Interp& in, bool negative, uint8_t error, const char* notice) {
  SetLargestValue(in, negative);
  // The largest value is already stored here, so the accumulator holds it whether the error is
  // raised or the notice is shown.
  if (in.mem.Word(fv::ErrorTrapLine) != 0) RaiseError(in, error);
  uint8_t state = in.mem[fv::OverflowNoticeState];
  if (state == 2) return;
  // State 1 becomes 2 before the text goes out, so a second report under the same state stays
  // silent; state 0 is left alone and shows a notice each time.
  if (state == 1) SetOverflowNoticeState(in, 2);
  ConsoleWriteText(in, notice);
  ConsoleNewLine(in);
}

}  // namespace

void ReportOverflow(Interp& in, bool negative) {
  Report(in, negative, kOverflow, ErrorMessage(kOverflow));
}

void ReportDivisionByZero(Interp& in, bool negative) {
  Report(in, negative, kDivisionByZero, ErrorMessage(kDivisionByZero));
}

}  // namespace okb
