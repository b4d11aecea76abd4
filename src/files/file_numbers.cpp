// Exact conversions between the file layer's counts and the accumulator's numbers.
#include "files/file_numbers.h"

#include <bit>

namespace okb {

namespace {

constexpr uint32_t kSingleExponentBias = 128;

}  // namespace

DoubleBits DoubleFromUnsigned(uint32_t value) {
  if (value == 0) return 0;
  int bits = 32 - std::countl_zero(value);
  // The fraction's top bit is implied at bit 55; the sign bit takes its place (positive: 0).
  uint64_t fraction = static_cast<uint64_t>(value) << (56 - bits);
  uint64_t exponent = kSingleExponentBias + bits;
  return (fraction & ~(uint64_t{1} << 55)) | exponent << 56;
}

SingleBits SingleFromUnsigned(uint32_t value) {
  if (value == 0) return 0;
  int bits = 32 - std::countl_zero(value);
  uint64_t fraction;
  if (bits <= 24) {
    fraction = static_cast<uint64_t>(value) << (24 - bits);
  } else {
    // Round half up at the first dropped bit, as the arithmetic rounds.
    int dropped = bits - 24;
    fraction = (static_cast<uint64_t>(value) + (uint64_t{1} << (dropped - 1))) >> dropped;
    if (fraction >> 24) {
      fraction >>= 1;
      ++bits;
    }
  }
  uint32_t exponent = kSingleExponentBias + bits;
  return static_cast<SingleBits>((fraction & 0x7FFFFF) | exponent << 24);
}

bool TruncateSingle(SingleBits value, uint32_t* result) {
  uint32_t exponent = value >> 24;
  if (exponent == 0) {
    *result = 0;
    return true;
  }
  if (value & 0x800000) return false;
  int power = static_cast<int>(exponent) - static_cast<int>(kSingleExponentBias);
  if (power <= 0) {
    *result = 0;
    return true;
  }
  if (power > 32) return false;
  uint64_t fraction = (value & 0x7FFFFF) | 0x800000;
  *result =
      static_cast<uint32_t>(power >= 24 ? fraction << (power - 24) : fraction >> (24 - power));
  return true;
}

}  // namespace okb
