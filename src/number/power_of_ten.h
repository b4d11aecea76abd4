// Powers of ten as doubles.
#pragma once

#include <cstdint>

#include "number/accumulator.h"

namespace okb {

// The double nearest to 10^k, for k from -1 to 38; 10^k for k >= 0 up to 10^16 is exact.
DoubleBits PowerOfTen(int k);

// The single and the double nearest to 0.1.
inline constexpr SingleBits kSingleTenth = 0x7D4CCCCD;
inline constexpr DoubleBits kDoubleTenth = 0x7D4CCCCCCCCCCCCD;

// The power of ten by which number output multiplies next for a value with this exponent
// byte: 0 once the exponent byte is in 148..151 (2^19 <= value < 2^23).
int ScaleStep(uint8_t exponentByte);

}  // namespace okb
