// The single-precision helpers of world coordinates: exact conversion of integers, rounding
// without the 16-bit limit, and 24.8 fixed point with floor rounding.
#include "graphics/world_arithmetic.h"

#include <gtest/gtest.h>

namespace okb {
namespace {

TEST(WorldArithmeticTest, IntegersBecomeExactSingles) {
  struct Case {
    int32_t value;
    SingleBits bits;
  };
  for (Case c : {Case{0, 0}, Case{1, 0x81000000}, Case{-1, 0x81800000}, Case{2, 0x82000000},
                 Case{639, 0x8A1FC000}, Case{-32768, 0x90800000}, Case{100000, 0x91435000}}) {
    EXPECT_EQ(SingleFromInteger(c.value), c.bits) << c.value;
  }
}

TEST(WorldArithmeticTest, WideRoundingTakesHalvesAwayFromZero) {
  struct Case {
    SingleBits value;
    int32_t rounded;
  };
  // 0.5, -0.5, 1.5, 2.4999..., 185360, -185360.5, 1e30 (saturates)
  for (Case c :
       {Case{0x80000000, 1}, Case{0x80800000, -1}, Case{0x81400000, 2}, Case{0x821FFFFF, 2},
        Case{0x92350400, 185360}, Case{0x92B50420, -185361}, Case{0xE449F2CA, 1 << 30}}) {
    EXPECT_EQ(RoundSingleWide(c.value), c.rounded) << std::hex << c.value;
  }
}

TEST(WorldArithmeticTest, FixedPointFloorsNegativeFractions) {
  struct Case {
    SingleBits value;
    int64_t fixed;
  };
  // 1.0, -1.0, 0.5, -0.5, -4.140625 (exact in 1/256), -4.14 (not exact), 1/1024
  for (Case c : {Case{0x81000000, 256}, Case{0x81800000, -256}, Case{0x80000000, 128},
                 Case{0x80800000, -128}, Case{0x83848000, -1060}, Case{0x83847AE1, -1060},
                 Case{0x77000000, 0}}) {
    EXPECT_EQ(SingleToFixed8(c.value), c.fixed) << std::hex << c.value;
  }
}

}  // namespace
}  // namespace okb
