// The numeric accumulator: its value in each type and the stack pushes of operands.
#include "number/accumulator.h"

#include "base/errors.h"
#include "number/conversions.h"
#include "number/float_core.h"

namespace okb {

void ConvertAccumulatorType(Interp& in, uint8_t type) {
  uint8_t current = AccumulatorType(in);
  // Integer operands meet singles in most mixed expressions, and singles become integers for
  // every subscript and integer operator.
  if (current == kIntegerType && type == kSingleType) {
    return SetAccumulatorSingle(in, float_core::SingleFromInteger(AccumulatorInteger(in)));
  }
  if (current == kSingleType && type == kIntegerType) {
    int16_t value;
    if (!RoundSingleToInteger(AccumulatorSingle(in), &value)) RaiseError(in, kOverflow);
    return SetAccumulatorInteger(in, value);
  }
  if (current == kStringType || type == kStringType) RaiseError(in, kTypeMismatch);
  if (type == kIntegerType) {
    ToInteger(in);
  } else if (type == kSingleType) {
    ToSingle(in);
  } else {
    ToDouble(in);
  }
}

int AccumulatorSign(Interp& in) {
  switch (AccumulatorType(in)) {
    case kIntegerType: {
      int16_t value = AccumulatorInteger(in);
      return (value > 0) - (value < 0);
    }
    case kStringType:
      RaiseError(in, kTypeMismatch);
    default:
      // Singles and doubles share the exponent and sign bytes at the top of the accumulator.
      if (in.mem[fv::NumericAccumulator + 3] == 0) return 0;
      return (in.mem[fv::NumericAccumulator + 2] & 0x80) ? -1 : 1;
  }
}

void ZeroAccumulator(Interp& in, uint8_t type) {
  in.mem.Fill(fv::AccumulatorLowExtension, 0, 8);
  SetAccumulatorType(in, type);
}

}  // namespace okb
