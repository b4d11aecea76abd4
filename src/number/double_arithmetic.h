// Double-precision arithmetic.
#pragma once

#include <cstring>

#include "base/interp.h"
#include "number/accumulator.h"

namespace okb {

// Double routines: the left operand is the double in the accumulator, the right operand the
// double in SecondOperand; the result is a double in the accumulator. Products and quotients
// are rounded to nearest, ties to even. Addition aligns the smaller operand keeping only part
// of the lost bits: at each whole-byte step of the alignment just bit 5 of the dropped guard
// byte survives, so 1 + (2^-56 + 2^-80) gives exactly 1.
void AddDouble(Interp& in);
// accumulator - SecondOperand.
void SubtractDouble(Interp& in);
void MultiplyDouble(Interp& in);
void DivideDouble(Interp& in);

// Sign of (accumulator - other): +1, 0 or -1.
int CompareDoubleWithConstant(Interp& in, DoubleBits other);

inline DoubleBits SecondOperandDouble(Interp& in) {
  DoubleBits bits;
  std::memcpy(&bits, in.mem.At(fv::SecondOperand), 8);
  return bits;
}
inline void SetSecondOperand(Interp& in, DoubleBits bits) {
  std::memcpy(in.mem.At(fv::SecondOperand), &bits, 8);
}
inline void CopyAccumulatorToSecondOperand(Interp& in) {
  SetSecondOperand(in, AccumulatorDouble(in));
}
inline void CopySecondOperandToAccumulator(Interp& in) {
  SetAccumulatorDouble(in, SecondOperandDouble(in));
}
inline void ExchangeAccumulatorAndSecondOperand(Interp& in) {
  DoubleBits accumulator = AccumulatorDouble(in);
  CopySecondOperandToAccumulator(in);
  SetSecondOperand(in, accumulator);
}

inline void LoadDoubleConstant(Interp& in, DoubleBits value) {
  SetAccumulatorDouble(in, value);
}

// Double constants; a single's bytes with four zero bytes below are the same value as a double.
inline constexpr DoubleBits kDoubleZero = 0;
inline constexpr DoubleBits kDoubleOne = 0x8100000000000000;
inline constexpr DoubleBits kDoubleHalf = 0x8000000000000000;
inline constexpr DoubleBits kDoubleTen = 0x8420000000000000;
inline constexpr DoubleBits kLargestDouble = 0xFF7FFFFFFFFFFFFF;

inline constexpr DoubleBits SingleAsDouble(SingleBits single) {
  return static_cast<DoubleBits>(single) << 32;
}

}  // namespace okb
