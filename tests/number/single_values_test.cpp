// INT and FIX of singles in value form against the accumulator routines: the same bits, and the
// low extension cleared exactly where the routine clears it.
#include "number/single_values.h"

#include <cstring>
#include <random>

#include "number/conversions.h"
#include "number/float_core.h"
#include "number_test_support.h"

namespace okb::number_test {
namespace {

using float_core::MakeSingle;

class SingleValuesTest : public NumberTest {
 protected:
  // Runs `routine` on `bits` with the accumulator group filled with leftovers; the result and
  // whether the low extension was cleared.
  SingleBits ByRoutine(void (*routine)(Interp&), SingleBits bits, bool* cleared) {
    in_.mem.Fill(fv::AccumulatorLowExtension, 0xA5, 4);
    SetAccumulatorSingle(in_, bits);
    routine(in_);
    EXPECT_EQ(AccumulatorType(in_), kSingleType);
    uint32_t extension;
    std::memcpy(&extension, in_.mem.At(fv::AccumulatorLowExtension), 4);
    *cleared = extension == 0;
    if (!*cleared) {
      EXPECT_EQ(extension, 0xA5A5A5A5u);
    }
    return AccumulatorSingle(in_);
  }

  void ExpectSame(SingleBits bits) {
    struct Case {
      void (*routine)(Interp&);
      SingleBits (*value)(SingleBits, bool*);
    };
    for (Case c : {Case{FloorAccumulator, float_core::SingleFloorValue},
                   Case{TruncateAccumulator, float_core::SingleTruncateValue}}) {
      bool routineCleared, valueCleared = false;
      SingleBits expected = ByRoutine(c.routine, bits, &routineCleared);
      EXPECT_EQ(c.value(bits, &valueCleared), expected) << std::hex << bits;
      EXPECT_EQ(valueCleared, routineCleared) << std::hex << bits;
    }
  }
};

TEST_F(SingleValuesTest, FloorAndTruncateAsTheAccumulatorRoutines) {
  // Zeros with leftover bytes, fractions on both sides of 0 and 1, halves, whole numbers, the
  // last fractional exponents and values too large to have a fraction.
  for (int exponent : {0, 1, 100, 127, 128, 129, 130, 140, 150, 151, 152, 153, 200, 255}) {
    for (bool negative : {false, true}) {
      for (uint32_t fraction : {0x000000u, 0x000001u, 0x400000u, 0x7FFFFFu, 0x123456u}) {
        ExpectSame(MakeSingle(negative, exponent, fraction));
      }
    }
  }
  std::mt19937 random(21);
  for (int i = 0; i < 100000; ++i) {
    auto bits = static_cast<SingleBits>(random());
    // Most draws near the whole numbers, where the results differ.
    if (i % 4 != 0) bits = (bits & 0x80FFFFFFu) | static_cast<uint32_t>(120 + random() % 36) << 24;
    ExpectSame(bits);
  }
}

}  // namespace
}  // namespace okb::number_test
