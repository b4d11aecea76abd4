// Comparisons and rounding shared by the floating formats.
#include "number/float_core.h"

namespace okb::float_core {

void StoreRoundedDouble(Interp& in, bool negative, int exponent, Wide m, bool sticky) {
  SetAccumulatorType(in, kDoubleType);
  uint64_t high = static_cast<uint64_t>(m >> 64);
  // m must not be zero, or the shift would be the full 128 bits. For m = 1 and exponent 256 the
  // shift is 127, leaving exponent 129, which is 1.
  int shift = high ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(m));
  m <<= shift;
  exponent -= shift;
  if (exponent <= 0) {
    SetAccumulatorDouble(in, 0);
    return;
  }
  uint64_t fraction = static_cast<uint64_t>(m >> 72);
  Wide rest = m & ((Wide{1} << 72) - 1);
  const Wide kHalf = Wide{1} << 71;
  // Exactly half rounds up if sticky shows that the true value lies above it; otherwise only an
  // odd fraction moves, to the even neighbour.
  fraction += (rest > kHalf) | ((rest == kHalf) & (sticky | (fraction & 1)));
  if (fraction == (uint64_t{1} << 56)) [[unlikely]] {
    fraction = kDoubleHiddenBit;
    ++exponent;
  }
  if (exponent > 255) {
    ReportOverflow(in, negative);
    return;
  }
  SetAccumulatorDouble(in, MakeDouble(negative, exponent, fraction));
}

namespace {

// The order of the values as signed host numbers: the magnitude bits compare as unsigned.
int64_t DoubleOrderKey(DoubleBits bits) {
  if (DoubleExponent(bits) == 0) return 0;
  // Halving keeps exponent bit 63 out of the signed number's sign bit. The lowest bit lost this
  // way cannot matter: two nonzero values of equal sign are compared in full by
  // SignOfDoubleDifference before keys are used.
  int64_t magnitude = static_cast<int64_t>((bits & ~kDoubleSignBit) >> 1);
  return DoubleNegative(bits) ? -magnitude : magnitude;
}

}  // namespace

int SignOfDoubleDifference(DoubleBits a, DoubleBits b) {
  if (DoubleExponent(a) != 0 && DoubleExponent(b) != 0 && DoubleNegative(a) == DoubleNegative(b)) {
    uint64_t ma = a & ~kDoubleSignBit, mb = b & ~kDoubleSignBit;
    int order = (ma > mb) - (ma < mb);
    return DoubleNegative(a) ? -order : order;
  }
  int64_t ka = DoubleOrderKey(a), kb = DoubleOrderKey(b);
  return (ka > kb) - (ka < kb);
}

}  // namespace okb::float_core
