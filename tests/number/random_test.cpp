/*
 * Checks RND and RANDOMIZE against a small model of the generator. Seed reads the 24-bit state
 * from interpreter memory and Step computes the state that must follow, so expected values come
 * from arithmetic as well as from known printed results. The state carries over between calls
 * within a test, which makes their order matter.
 */
#include <string>

#include "math_test_support.h"
#include "number/math_variables.h"

namespace okb::math_test {
namespace {

class RandomTest : public MathTest {
 protected:
  uint32_t Seed() {
    // The state lies low byte first in three consecutive bytes.
    return in_.mem[fv::RndSeed] | in_.mem[fv::RndSeed + 1] << 8 | in_.mem[fv::RndSeed + 2] << 16;
  }
  // The product may wrap at 32 bits without harm, because the mask keeps only the low 24 bits.
  static uint32_t Step(uint32_t seed) { return (seed * 214013 + 2531011) & 0xFFFFFF; }
};

TEST_F(RandomTest, FirstValuesFromTheInitialSeed) {
  EXPECT_EQ(Seed(), 0x4FC752u);
  EXPECT_EQ(Eval("RND(1)"), " .1213501");
  EXPECT_EQ(Eval("RND(1)"), " .651861");
  const long double next[] = {0.8688611, 0.7297624, 0.7988530};
  for (long double value : next) {
    Eval("RND(1)");
    EXPECT_NEAR(SingleValue(AccumulatorSingle(in_)), value, 5e-8L);
  }
}

TEST_F(RandomTest, ValuesAreTheSeedOverTwoToTheTwentyFour) {
  for (int i = 0; i < 2000; ++i) {
    uint32_t next = Step(Seed());
    // RND without an argument and RND with a positive one must both advance the state by one step.
    Eval(i % 2 ? "RND" : "RND(7.5)");
    ASSERT_EQ(Seed(), next);
    ASSERT_EQ(AccumulatorType(in_), kSingleType);
    // Equality can be exact: a 24-bit state fits a single's mantissa, and scaling by 2^-24 changes
    // only the exponent.
    ASSERT_EQ(SingleValue(AccumulatorSingle(in_)), std::ldexp(static_cast<long double>(next), -24));
  }
}

TEST_F(RandomTest, ZeroRepeatsAndNegativeReseeds) {
  EXPECT_EQ(Eval("RND(1)"), " .1213501");
  EXPECT_EQ(Eval("RND(0)"), " .1213501");
  EXPECT_EQ(Eval("RND"), " .651861");
  EXPECT_EQ(Eval("RND(-1)"), " .65086");
  std::string afterMinusOne = Eval("RND(1)");
  // -2 differs from -1 only in the exponent byte, which is not used, so both restart the same
  // sequence.
  EXPECT_EQ(Eval("RND(-2)"), " .65086");
  EXPECT_EQ(Eval("RND(1)"), afterMinusOne);
  // Only the three low bytes of the single count: -1 is 00 00 80 81.
  Eval("RND(-1)");
  EXPECT_EQ(Seed(), Step(0x800000));
}

TEST_F(RandomTest, RestoreRandomSeedRestartsTheSequence) {
  Eval("RND(1)");
  Eval("RND(1)");
  RestoreRandomSeed(in_);
  EXPECT_EQ(Eval("RND(1)"), " .1213501");
}

TEST_F(RandomTest, RandomizeWithAnExpression) {
  EXPECT_EQ(Run("RANDOMIZE 5"), 0);
  Eval("RND(1)");
  EXPECT_NEAR(SingleValue(AccumulatorSingle(in_)), 0.0353754L, 5e-8L);
  // The low byte of the state stays; the seed word goes into the two upper bytes.
  RestoreRandomSeed(in_);
  EXPECT_EQ(Run("RANDOMIZE -2"), 0);
  // The initial state 4FC752h keeps its low byte 52h and takes FFFEh, which is -2, above it.
  // RANDOMIZE then advances the state once, hence the Step.
  EXPECT_EQ(Seed(), Step(0xFFFE52));
  // A single folds its two halves: 1.5 is 00 00 40 81, so the word is 8140h.
  RestoreRandomSeed(in_);
  EXPECT_EQ(Run("RANDOMIZE 1.5"), 0);
  EXPECT_EQ(Seed(), Step(0x814052));
  RestoreRandomSeed(in_);
  EXPECT_EQ(Run("RANDOMIZE 1.5#"), 0);
  EXPECT_EQ(Seed(), Step(0x814052));
  EXPECT_EQ(Run("RANDOMIZE \"A\""), kIllegalFunctionCall);
  EXPECT_EQ(Run("RANDOMIZE 1,"), kSyntaxError);
}

}  // namespace
}  // namespace okb::math_test
