#include "number/accumulator.h"

#include "core/errors.h"
#include "number/conversions.h"

namespace okb {

void ConvertAccumulator(Interp& in, uint8_t type) {
  uint8_t current = AccumulatorType(in);
  if (current == type) return;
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

void PushAccumulator(Interp& in) {
  uint8_t type = AccumulatorType(in);
  int words = type == kDoubleType ? 4 : type == kSingleType ? 2 : 1;
  uint16_t start = AccumulatorValueAddress(type);
  for (int i = words - 1; i >= 0; --i) in.Push(in.mem.Word(static_cast<uint16_t>(start + 2 * i)));
}

void PopAccumulator(Interp& in, uint8_t type) {
  int words = type == kDoubleType ? 4 : type == kSingleType ? 2 : 1;
  uint16_t start = AccumulatorValueAddress(type);
  for (int i = 0; i < words; ++i) in.mem.SetWord(static_cast<uint16_t>(start + 2 * i), in.Pop());
  SetAccumulatorType(in, type);
}

}  // namespace okb
