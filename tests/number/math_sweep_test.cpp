/*
 * The tests build operands in the interpreter's binary formats, run each numeric routine through
 * one wrapper, and compare what comes back, converted to long double, with the host's result.
 * Errors are measured in units of the last place, and the worst one over a sweep is checked once
 * at the end. The scale of that unit is chosen per function, so a loss inherent in the method is
 * not counted as a failure. The reference is always computed from the stored operand read back, so
 * rounding the argument never counts against the routine. Fixed seeds make the generator sequences
 * repeatable.
 */
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "math_test_support.h"
#include "number/math_double.h"
#include "number/math_single.h"
#include "number/power.h"
#include "number/single_arithmetic.h"

// Every function over a few thousand arguments: tiny, huge, negative, multiples of pi and a
// dense moderate range. Nothing may crash, results stay in their range, documented errors are
// raised, and moderate arguments agree with the host library (long double) to a few units in
// the last place.
namespace okb::math_test {
namespace {

using SingleFunction = std::function<SingleBits(Interp&, SingleBits)>;
using DoubleFunction = std::function<DoubleBits(Interp&, DoubleBits)>;

// Packs a host value into the single format, rounding to nearest. There is no range check: the
// caller must keep the frexp exponent plus 128 within 1 to 255.
SingleBits SingleOf(long double value) {
  // Zero has no normalized fraction; its exponent byte must be 0, which SingleValue reads back as
  // zero.
  if (value == 0) return 0;
  int exponent;
  long double fraction = std::frexp(std::fabs(value), &exponent);
  // frexp gives a fraction in [0.5, 1), so the scaled value lies between 2^23 and 2^24. For 1.0
  // the fraction is 0.5 with exponent 1, giving bits 0x800000 and exponent byte 129.
  uint32_t bits = static_cast<uint32_t>(std::llround(std::ldexp(fraction, 24)));
  // Rounding can carry out of the 24 bits, as for a fraction just below 1; halving the bits and
  // raising the exponent keeps the value and restores the normalized form.
  if (bits == (1u << 24)) {
    bits >>= 1;
    ++exponent;
  }
  return float_core::MakeSingle(value < 0, exponent + 128, bits);
}

// The same packing with 56 fraction bits. That is more than the 53 of an IEEE double, so the low
// bits carry information only where the host's long double is wider.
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
  // Zero, then the smallest positive and negative singles and the largest of each sign.
  std::vector<SingleBits> arguments = {0, 0x01000000, 0x01800000, 0xFF7FFFFF, 0xFFFFFFFF};
  for (int exponent = 1; exponent <= 255; ++exponent) {
    for (int i = 0; i < 6; ++i) {
      arguments.push_back(float_core::MakeSingle(i & 1, exponent, random() & 0xFFFFFF));
    }
  }
  for (int k = -200; k <= 200; ++k) arguments.push_back(SingleOf(k * 1.5707963267948966L));
  // Both ends are included: i = 0 gives -range and i = dense gives +range. `dense` must not be
  // zero, since it is the divisor.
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
  // Whole multiples of pi here, against the half multiples used for singles, so these reach 200
  // pi, about 628.
  for (int k = -200; k <= 200; ++k) arguments.push_back(DoubleOf(k * 3.14159265358979323846L));
  for (int i = 0; i <= dense; ++i) arguments.push_back(DoubleOf(range * (2.0L * i / dense - 1)));
  return arguments;
}

// Turns one call into a plain outcome, so the sweeps can treat an error as a result to compare
// instead of a thrown exception.
class MathSweepTest : public MathTest {
 protected:
  // `errorNumber` means something only when `error` is set; after an error `value` stays 0.
  struct Outcome {
    bool error = false;
    int errorNumber = 0;
    long double value = 0;
  };

  Outcome RunSingle(const SingleFunction& function, SingleBits x) {
    return Run(function, x, kSingleType, AccumulatorSingle, SingleValue);
  }

  Outcome RunDouble(const DoubleFunction& function, DoubleBits x) {
    return Run(function, x, kDoubleType, AccumulatorDouble, DoubleValue);
  }

 private:
  // The function's value or error; it must leave its result in the accumulator as `type`.
  template <typename Bits, typename Function, typename ReadAccumulator, typename ValueOf>
  Outcome Run(const Function& function, Bits x, uint8_t type, ReadAccumulator accumulator,
              ValueOf valueOf) {
    Outcome outcome;
    try {
      in_.mem[fv::OverflowNoticeState] = 2;  // the notice already shown: keep output quiet
      // A BasicError thrown here skips the accumulator checks below. Any other exception is not
      // caught and fails the test.
      Bits result = function(in_, x);
      EXPECT_EQ(AccumulatorType(in_), type);
      // Compared as raw bits, so the returned value and the accumulator must be identical, not
      // merely close.
      EXPECT_EQ(accumulator(in_), result);
      outcome.value = valueOf(result);
    } catch (const BasicError& error) {
      outcome.error = true;
      outcome.errorNumber = error.number;
    }
    return outcome;
  }
};

constexpr long double kHalfPi = 1.5707963267948966192L;
// The spacing of singles in [0.5, 1), where sines and cosines have their largest magnitudes below
// 1.
constexpr long double kUnit = 5.9604644775390625e-8L;           // 2^-24
constexpr long double kDoubleUnit = 1.387778780781445676e-17L;  // 2^-56

TEST_F(MathSweepTest, SingleSineAndCosine) {
  for (bool cosine : {false, true}) {
    long double worst = 0, peak = 0;
    for (SingleBits x : SingleArguments(100, 3000)) {
      Outcome out = RunSingle(cosine ? SingleCosine : SingleSine, x);
      ASSERT_FALSE(out.error);
      // Taken before the range cut below, so the bound on the result also covers huge arguments,
      // whose accuracy is not checked.
      peak = std::max(peak, std::fabs(out.value));
      long double v = SingleValue(x);
      if (std::fabs(v) > 100) continue;
      long double expected = cosine ? std::cos(v) : std::sin(v);
      // Small sines are compared relatively: there the result is x itself or u * 2 pi.
      long double scale = !cosine && std::fabs(v) < 0.5L ? SingleUlp(expected) : kUnit;
      // A zero argument does not divide by zero: frexp reports exponent 0 for it, so SingleUlp
      // yields 2^-24.
      worst = std::max(worst, std::fabs(out.value - expected) / scale);
    }
    // Singles just above 1 are 2^-23 apart, so this permits exactly one step past 1.
    EXPECT_LE(peak, 1 + 2 * kUnit) << (cosine ? "COS" : "SIN");  // the polynomial's top
    EXPECT_LE(worst, 4) << (cosine ? "COS" : "SIN");
  }
}

TEST_F(MathSweepTest, SingleTangent) {
  long double worst = 0;
  for (SingleBits x : SingleArguments(1.5L, 3000)) {
    Outcome out = RunSingle(SingleTangent, x);
    ASSERT_FALSE(out.error);
    long double v = SingleValue(x);
    // The limit stays short of the pole at pi/2, about 1.5708. At 1.5 the tangent is about 14.1,
    // so the scale below already grows about 200 times.
    if (std::fabs(v) > 1.5L) continue;
    long double expected = std::tan(v);
    // Errors of the sine and cosine grow by 1 + tan^2 in the quotient.
    long double scale = SingleUlp(expected) * (1 + expected * expected);
    worst = std::max(worst, std::fabs(out.value - expected) / scale);
  }
  EXPECT_LE(worst, 8);
}

TEST_F(MathSweepTest, SingleArctangent) {
  long double worst = 0;
  for (SingleBits x : SingleArguments(20, 3000)) {
    Outcome out = RunSingle(SingleArctangent, x);
    ASSERT_FALSE(out.error);
    // Singles near pi/2 are 2^-23 apart, so the nearest one can exceed it by at most 2^-24, the
    // slack given here.
    EXPECT_LE(std::fabs(out.value), kHalfPi + kUnit) << SingleValue(x);
    long double expected = std::atan(SingleValue(x));
    worst = std::max(worst, std::fabs(out.value - expected) / SingleUlp(expected));
  }
  EXPECT_LE(worst, 4);
}

TEST_F(MathSweepTest, SingleExponential) {
  long double worst = 0;
  for (SingleBits x : SingleArguments(10, 3000)) {
    Outcome out = RunSingle(SingleExponential, x);
    ASSERT_FALSE(out.error);
    long double v = SingleValue(x);
    EXPECT_GE(out.value, 0) << v;
    // e^88.73 is about 3.4E38, beyond the largest single of about 1.7E38. The single version must
    // then return that largest value without raising an error, whereas the double version must
    // raise kOverflow.
    if (v >= 88.73L) {
      EXPECT_EQ(out.value, SingleValue(okb::kLargestSingle)) << v;
    }
    // e^-89 is about 2.2E-39, below the smallest single 2^-128, so the result must be zero.
    if (v <= -89) {
      EXPECT_EQ(out.value, 0) << v;
    }
    if (std::fabs(v) > 10) continue;
    long double expected = std::exp(v);
    // t = x / ln 2 is rounded to single first; its error grows with |x|.
    long double scale = SingleUlp(expected) * (1 + std::fabs(v));
    // At x = 10 the scale is 11 units, so the limit of 4 allows 44 units there.
    worst = std::max(worst, std::fabs(out.value - expected) / scale);
  }
  EXPECT_LE(worst, 4);
}

TEST_F(MathSweepTest, SingleLogarithm) {
  long double worst = 0;
  for (SingleBits x : SingleArguments(1000, 3000)) {
    Outcome out = RunSingle(SingleLogarithm, x);
    long double v = SingleValue(x);
    if (v <= 0) {
      EXPECT_TRUE(out.error && out.errorNumber == kIllegalFunctionCall) << v;
      continue;
    }
    ASSERT_FALSE(out.error) << v;
    long double expected = std::log(v);
    // The extreme arguments, 2^-128 and nearly 2^127, have logarithms of about -88.7 and 88.0.
    EXPECT_LE(std::fabs(out.value), 89) << v;
    // (e + log2 m) * ln 2 loses relative accuracy near 1, where e and log2 m cancel.
    long double scale = SingleUlp(std::max(std::fabs(expected), 1.0L));
    worst = std::max(worst, std::fabs(out.value - expected) / scale);
  }
  EXPECT_LE(worst, 4);
}

TEST_F(MathSweepTest, SingleSquareRoot) {
  long double worst = 0;
  for (SingleBits x : SingleArguments(1E6, 3000)) {
    Outcome out = RunSingle(SingleSquareRoot, x);
    long double v = SingleValue(x);
    if (v < 0) {
      EXPECT_TRUE(out.error && out.errorNumber == kIllegalFunctionCall) << v;
      continue;
    }
    ASSERT_FALSE(out.error) << v;
    // Zero must not raise an error, but its result is not compared.
    if (v == 0) continue;
    long double expected = std::sqrt(v);
    worst = std::max(worst, std::fabs(out.value - expected) / SingleUlp(expected));
  }
  // Half a unit means that the result must be the single nearest to the true root.
  EXPECT_LE(worst, 0.5L);
}

TEST_F(MathSweepTest, DoubleFunctions) {
  // The kind selects both the arguments that must raise an error and the scale used to judge
  // accuracy.
  enum Kind { kPeriodic, kTangent, kOther, kPositiveDomain, kNonNegativeDomain, kExponential };
  struct Function {
    const char* name;
    DoubleFunction function;
    long double (*reference)(long double);
    Kind kind;
    long double range;  // moderate arguments, checked for accuracy
  };
  const Function functions[] = {
      {"SIN", DoubleSine, [](long double v) { return std::sin(v); }, kPeriodic, 100},
      {"COS", DoubleCosine, [](long double v) { return std::cos(v); }, kPeriodic, 100},
      {"TAN", DoubleTangent, [](long double v) { return std::tan(v); }, kTangent, 1.5L},
      {"ATN", DoubleArctangent, [](long double v) { return std::atan(v); }, kOther, 20},
      {"EXP", DoubleExponential, [](long double v) { return std::exp(v); }, kExponential, 80},
      {"LOG", DoubleLogarithm, [](long double v) { return std::log(v); }, kPositiveDomain, 1000},
      {"SQR", DoubleSquareRoot, [](long double v) { return std::sqrt(v); }, kNonNegativeDomain,
       1E6},
  };
  for (const Function& f : functions) {
    long double worst = 0;
    for (DoubleBits x : DoubleArguments(f.range, 3000)) {
      Outcome out = RunDouble(f.function, x);
      long double v = DoubleValue(x);
      bool trigonometric = f.kind == kPeriodic || f.kind == kTangent;
      int expectedError = 0;
      // The limit is 2^43. The single versions have no such limit: their sweeps expect no error at
      // any magnitude.
      if (trigonometric && std::fabs(v) >= 8796093022208.0L) expectedError = kIllegalFunctionCall;
      if (f.kind == kPositiveDomain && v <= 0) expectedError = kIllegalFunctionCall;
      if (f.kind == kNonNegativeDomain && v < 0) expectedError = kIllegalFunctionCall;
      if (f.kind == kExponential && v >= 88.73L) expectedError = kOverflow;
      if (expectedError != 0) {
        EXPECT_TRUE(out.error && out.errorNumber == expectedError) << f.name << " " << v;
        continue;
      }
      // A failed ASSERT leaves the whole test, so the functions later in the table are not run.
      ASSERT_FALSE(out.error) << f.name << " " << v;
      if (std::fabs(v) > f.range || v == 0) continue;
      long double expected = f.reference(v);
      long double scale = DoubleUlp(expected);
      // The reduction by n pi leaves an absolute error; the quotient of TAN multiplies errors
      // by 1 + tan^2; LOG near 1 is compared absolutely.
      if (f.kind == kPeriodic) scale = kDoubleUnit * std::max(1.0L, std::fabs(v));
      if (f.kind == kTangent) scale *= 1 + expected * expected;
      // This replaces the scale: for logarithms smaller than 1 in magnitude the unit is that of 1,
      // 2^-55.
      if (f.kind == kPositiveDomain) scale = DoubleUlp(std::max(std::fabs(expected), 1.0L));
      worst = std::max(worst, std::fabs(out.value - expected) / scale);
    }
    // The coefficients are good to about 2^-53, a few units of the 56-bit last place.
    EXPECT_LE(worst, 8) << f.name;
  }
}

TEST_F(MathSweepTest, SinglePower) {
  constexpr uint16_t kBase = 0x9000;
  std::mt19937 random(777);
  std::uniform_real_distribution<double> baseDistribution(-60, 60);
  long double worst = 0;
  for (int i = 0; i < 4000; ++i) {
    long double base = baseDistribution(random);
    // Odd rounds take whole powers from -20 to 20; even rounds take multiples of 1/128 from -4 to
    // about 3.8.
    long double exponent = i % 2 ? static_cast<int>(random() % 41) - 20
                                 : std::ldexp(static_cast<long double>(random() % 1000), -7) - 4;
    SingleBits x = SingleOf(base), y = SingleOf(exponent);
    base = SingleValue(x);
    exponent = SingleValue(y);
    // The left operand is passed by address in interpreter memory and the exponent in the
    // accumulator, where the result also comes back.
    std::memcpy(in_.mem.At(kBase), &x, 4);
    SetAccumulatorSingle(in_, y);
    // Decided from the value, not from `i`, because an even round can also draw a whole power:
    // 512/128 - 4 is 0.
    bool whole = exponent == std::floor(exponent);
    try {
      PowerAccumulator(in_, kBase);
    } catch (const BasicError& error) {
      // Only a negative base with a fractional power may raise an error; the assertion after the
      // try block checks the converse, that such a pair never returns a value.
      EXPECT_TRUE(base < 0 && !whole && error.number == kIllegalFunctionCall)
          << base << "^" << exponent;
      continue;
    }
    ASSERT_FALSE(base < 0 && !whole) << base << "^" << exponent;
    ASSERT_EQ(AccumulatorType(in_), kSingleType);
    long double result = SingleValue(AccumulatorSingle(in_));
    long double expected = std::pow(base, exponent);
    // Skips results at or beyond the ends of the single range, roughly 2^127 and 2^-128, where the
    // relative error says nothing about rounding. A base near zero gets there: 0.01^-20 is 1E40.
    if (std::fabs(expected) >= 1.7e38L || std::fabs(expected) < 3e-39L) continue;
    // Whole powers round once per product; the others go through EXP and LOG, whose error
    // grows with |y log x|.
    long double growth =
        whole ? std::fabs(exponent) : 1 + std::fabs(exponent * std::log(std::fabs(base)));
    // For a power of 20 the growth is 20 and the scale 21 units. For 50^3.5, |y log x| is about
    // 13.7, so the scale is about 15.7 units.
    long double scale = SingleUlp(expected) * (1 + growth);
    worst = std::max(worst, std::fabs(result - expected) / scale);
  }
  EXPECT_LE(worst, 4);
}

}  // namespace
}  // namespace okb::math_test
