// Single-precision helpers for world coordinates, over the accumulator's single arithmetic.
#include "graphics/world_arithmetic.h"

#include <bit>

#include "base/errors.h"
#include "expr/evaluator.h"
#include "number/conversions.h"
#include "number/single_arithmetic.h"

namespace okb {

// Converts between integers and packed singles, and runs single arithmetic through the
// interpreter's accumulator. A single holds its exponent in the top byte (0 means zero), its sign
// in bit 23 and 23 fraction bits under an implied leading one. So 5, three bits wide, becomes
// exponent 131 with fraction 0xA00000, packed as 0x83200000. The arithmetic helpers load the right
// operand first and then apply the left, overwriting whatever the accumulator held.
SingleBits SingleFromInteger(int32_t value) {
  if (value == 0) return kSingleZero;
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  int width = std::bit_width(magnitude);
  uint32_t fraction = width <= 24 ? magnitude << (24 - width) : magnitude >> (width - 24);
  uint32_t sign = value < 0 ? 0x800000 : 0;
  return static_cast<uint32_t>(128 + width) << 24 | sign | (fraction & 0x7FFFFF);
}

SingleBits SingleSum(Interp& in, SingleBits left, SingleBits right) {
  SetAccumulatorSingle(in, right);
  AddSingle(in, left);
  return AccumulatorSingle(in);
}

SingleBits SingleDifference(Interp& in, SingleBits left, SingleBits right) {
  SetAccumulatorSingle(in, right);
  SubtractSingle(in, left);
  return AccumulatorSingle(in);
}

SingleBits SingleProduct(Interp& in, SingleBits left, SingleBits right) {
  SetAccumulatorSingle(in, right);
  MultiplySingle(in, left);
  return AccumulatorSingle(in);
}

SingleBits SingleQuotient(Interp& in, SingleBits left, SingleBits right) {
  SetAccumulatorSingle(in, right);
  DivideSingle(in, left);
  return AccumulatorSingle(in);
}

int SingleOrder(Interp& in, SingleBits left, SingleBits right) {
  SetAccumulatorSingle(in, right);
  // The comparison runs with the right operand in the accumulator, so its sign is flipped to
  // describe left against right.
  return -CompareSingle(in, left);
}

int16_t RoundSingle(Interp& in, SingleBits value) {
  int16_t result;
  if (!RoundSingleToInteger(value, &result)) RaiseError(in, kOverflow);
  return result;
}

namespace {

// The magnitude of a single times 2^shift, truncated, saturating at 2^40.
int64_t ScaledMagnitude(SingleBits value, int shift) {
  int exponent = static_cast<int>(value >> 24);
  if (exponent == 0) return 0;
  int64_t fraction = (value & 0x7FFFFF) | 0x800000;  // value = fraction x 2^(exponent-152)
  int power = exponent - 152 + shift;
  // The fraction is below 2^24, so the largest shift let through, 15, stays under 2^39 and the
  // saturated value exceeds every exact one.
  if (power >= 16) return int64_t{1} << 40;
  if (power >= 0) return fraction << power;
  // Such a shift would drop all 24 fraction bits, and a very small exponent would make the count
  // too large for a 64-bit shift.
  if (power <= -25) return 0;
  return fraction >> -power;
}

}  // namespace

int32_t RoundSingleWide(SingleBits value) {
  // Doubling keeps one bit below the point, so halves round away from zero: 2.5 gives 5, then (5 +
  // 1) >> 1 = 3, and -2.5 gives -3.
  int64_t twice = ScaledMagnitude(value, 1);
  int64_t magnitude = (twice + 1) >> 1;
  if (magnitude > (int64_t{1} << 30)) magnitude = int64_t{1} << 30;
  return static_cast<int32_t>(SingleIsNegative(value) ? -magnitude : magnitude);
}

int64_t SingleToFixed8(SingleBits value) {
  int64_t magnitude = ScaledMagnitude(value, 8);
  if (!SingleIsNegative(value)) return magnitude;
  // floor of a negative value: one lower unless the value was whole in 1/256.
  int exponent = static_cast<int>(value >> 24);
  int power = exponent - 152 + 8;
  // Tests whether truncation lost any bits. For -1/512 the magnitude truncates to 0 but bits were
  // lost, so the floor is -1; -1.5 is exactly -384.
  bool exact =
      power >= 0 ||
      (power > -25 && (((value & 0x7FFFFF) | 0x800000) & ((uint32_t{1} << -power) - 1)) == 0);
  return exact ? -magnitude : -magnitude - 1;
}

SingleBits EvaluateSingle(Interp& in) {
  EvaluateExpression(in);
  ConvertAccumulatorTo(in, kSingleType);
  return AccumulatorSingle(in);
}

}  // namespace okb
