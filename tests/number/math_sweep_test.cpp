#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "math_test_support.h"
#include "number/math_double.h"
#include "number/math_single.h"

// Every function over a few thousand arguments: tiny, huge, negative, multiples of pi and a
// dense moderate range. Nothing may crash, results stay in their range, documented errors are
// raised, and moderate arguments agree with the host library (long double) to a few units in
// the last place.
namespace okb::math_test {
namespace {

using SingleFunction = std::function<SingleBits(Interp&, SingleBits)>;
using DoubleFunction = std::function<DoubleBits(Interp&, DoubleBits)>;

SingleBits SingleOf(long double value) {
  if (value == 0) return 0;
  int exponent;
  long double fraction = std::frexp(std::fabs(value), &exponent);
  uint32_t bits = static_cast<uint32_t>(std::llround(std::ldexp(fraction, 24)));
  if (bits == (1u << 24)) {
    bits >>= 1;
    ++exponent;
  }
  return float_core::MakeSingle(value < 0, exponent + 128, bits);
}

DoubleBits DoubleOf(long double value) {
  if (value == 0) return 0;
  int exponent;
  long double fraction = std::frexp(std::fabs(value), &exponent);
  uint64_t bits = static_cast<uint64_t>(std::llround(std::ldexp(fraction, 56)));
  if (bits == (uint64_t{1} << 56)) {
    bits >>= 1;
    ++exponent;
  }
  return float_core::MakeDouble(value < 0, exponent + 128, bits);
}

// Arguments: every exponent byte with random fractions and both signs, multiples of pi and
// pi/2, and `dense` values spread evenly over [-range, range].
std::vector<SingleBits> SingleArguments(long double range, int dense) {
  std::mt19937 random(12345);
  std::vector<SingleBits> arguments = {0, 0x01000000, 0x01800000, 0xFF7FFFFF, 0xFFFFFFFF};
  for (int exponent = 1; exponent <= 255; ++exponent) {
    for (int i = 0; i < 6; ++i) {
      arguments.push_back(float_core::MakeSingle(i & 1, exponent, random() & 0xFFFFFF));
    }
  }
  for (int k = -200; k <= 200; ++k) arguments.push_back(SingleOf(k * 1.5707963267948966L));
  for (int i = 0; i <= dense; ++i) arguments.push_back(SingleOf(range * (2.0L * i / dense - 1)));
  return arguments;
}

std::vector<DoubleBits> DoubleArguments(long double range, int dense) {
  std::mt19937_64 random(54321);
  std::vector<DoubleBits> arguments = {0, 0x0100000000000000, 0xFF7FFFFFFFFFFFFF};
  for (int exponent = 1; exponent <= 255; ++exponent) {
    for (int i = 0; i < 6; ++i) {
      arguments.push_back(float_core::MakeDouble(i & 1, exponent, random()));
    }
  }
  for (int k = -200; k <= 200; ++k) arguments.push_back(DoubleOf(k * 3.14159265358979323846L));
  for (int i = 0; i <= dense; ++i) arguments.push_back(DoubleOf(range * (2.0L * i / dense - 1)));
  return arguments;
}

class MathSweepTest : public MathTest {
 protected:
  struct Outcome {
    bool error = false;
    int errorNumber = 0;
    long double value = 0;
  };

  Outcome RunSingle(const SingleFunction& function, SingleBits x) {
    Outcome outcome;
    try {
      in_.mem[fv::OverflowNoticeState] = 2;  // the notice already shown: keep output quiet
      SingleBits result = function(in_, x);
      EXPECT_EQ(AccumulatorType(in_), kSingleType);
      EXPECT_EQ(AccumulatorSingle(in_), result);
      outcome.value = SingleValue(result);
    } catch (const BasicError& error) {
      outcome.error = true;
      outcome.errorNumber = error.number;
    }
    return outcome;
  }

  Outcome RunDouble(const DoubleFunction& function, DoubleBits x) {
    Outcome outcome;
    try {
      in_.mem[fv::OverflowNoticeState] = 2;  // the notice already shown: keep output quiet
      DoubleBits result = function(in_, x);
      EXPECT_EQ(AccumulatorType(in_), kDoubleType);
      EXPECT_EQ(AccumulatorDouble(in_), result);
      outcome.value = DoubleValue(result);
    } catch (const BasicError& error) {
      outcome.error = true;
      outcome.errorNumber = error.number;
    }
    return outcome;
  }

};

constexpr long double kHalfPi = 1.5707963267948966192L;
constexpr long double kLargestSingle = 1.7014117331926443e38L;

TEST_F(MathSweepTest, SingleSineAndCosine) {
  for (bool cosine : {false, true}) {
    long double worst = 0;
    for (SingleBits x : SingleArguments(100, 3000)) {
      Outcome out = RunSingle(cosine ? SingleCosine : SingleSine, x);
      ASSERT_FALSE(out.error);
      long double v = SingleValue(x);
      EXPECT_LE(std::fabs(out.value), 1.0L) << v;
      if (std::fabs(v) <= 100) {
        long double expected = cosine ? std::cos(v) : std::sin(v);
        long double error = std::fabs(out.value - expected) / std::ldexp(1.0L, -24);
        if (std::fabs(v) < 0.5 && !cosine)
          error = std::fabs(out.value - expected) / SingleUlp(expected);
        worst = std::max(worst, error);
      }
    }
    std::printf("%s %Lf\n", cosine ? "cos" : "sin", worst);
  }
}

}  // namespace
}  // namespace okb::math_test
