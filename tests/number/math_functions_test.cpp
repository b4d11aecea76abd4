/*
 * Evaluates numeric functions and the power operator from expression text and compares what is
 * printed; a failure reads as "error 5" and a notice as a line before the value. Where printed
 * digits hide the last bits, a test also reads the type and bits left in the accumulator, so the
 * expression of interest must be the last one evaluated. Double arguments give different answers
 * once the double package is enabled, so that switch is set before the expressions that depend on
 * it. The last test calls the accumulator routines directly, without the evaluator.
 */
#include "number/math_functions.h"

#include <string>

#include "math_test_support.h"
#include "number/double_arithmetic.h"
#include "number/math_single.h"

namespace okb::math_test {
namespace {

TEST_F(MathTest, PrintedValuesOfTheFunctions) {
  struct Case {
    const char* expression;
    const char* text;
  };
  // EXP(88) is about 2^126.96 and still fits the exponent range, while EXP(-89) underflows to 0
  // without a notice. SIN(.0005) comes back unchanged, but SIN(.001) is really computed and shows
  // it in its last digit.
  const Case cases[] = {
      {"SIN(0)", " 0"},
      {"SIN(1)", " .841471"},
      {"SIN(-1)", "-.841471"},
      {"COS(0)", " 1"},
      {"TAN(1)", " 1.557408"},
      {"ATN(.5)", " .4636476"},
      {"EXP(1)", " 2.718282"},
      {"LOG(2)", " .6931471"},
      {"LOG(10)", " 2.302585"},
      {"SQR(2)", " 1.414214"},
      {"SIN(.001)", " 9.999999E-04"},
      {"SIN(.0005)", " .0005"},
      {"EXP(88)", " 1.651633E+38"},
      {"EXP(-89)", " 0"},
      {"SQR(9)", " 3"},
      {"SQR(.25)", " .5"},
      {"SQR(0)", " 0"},
      {"LOG(1)", " 0"},
      {"ATN(-1E38)", "-1.570796"},
      {"EXP(0)", " 1"},
      {"COS(-3.14159265)", "-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvalWithNotices(c.expression), c.text) << c.expression;
}

// The reduction's denominator 1 + root three is a sum whose fraction carries out of the top
// and lies exactly halfway; it goes to the even neighbour, and the result comes out one place
// above the single nearest pi/4.
TEST_F(MathTest, ArctangentOfOne) {
  EXPECT_EQ(Eval("ATN(1)"), " .7853983");
  EXPECT_EQ(AccumulatorSingle(in_), 0x80490FDCu);
}

// A sum inside the exponential carries, and the bit it shifts out rounds the result up to 1.
TEST_F(MathTest, ExponentialOfATinyNegativeNumber) {
  EXPECT_EQ(Eval("EXP(-4.251065E-08)"), " 1");
}

TEST_F(MathTest, DomainErrorsAndOverflow) {
  EXPECT_EQ(Eval("LOG(0)"), "error 5");
  EXPECT_EQ(Eval("LOG(-1)"), "error 5");
  EXPECT_EQ(Eval("SQR(-1)"), "error 5");
  EXPECT_EQ(Eval("SIN(\"A\")"), "error 13");
  EXPECT_EQ(Eval("RND(\"A\")"), "error 13");
  // 89 / ln 2 is about 128.4, past the largest power of two a single can hold, so the largest
  // single follows the notice.
  EXPECT_EQ(EvalWithNotices("EXP(89)"), "Overflow\n 1.701412E+38");
  EXPECT_EQ(EvalWithNotices("EXP(1E38)"), "Overflow\n 1.701412E+38");
  EXPECT_EQ(EvalWithNotices("EXP(-1E38)"), " 0");
}

TEST_F(MathTest, ExactSquareRoots) {
  // 25 root bits rounded on the last: perfect squares come out exact.
  for (int32_t n = 1; n <= 4096; ++n) {
    // The largest square, 4096 * 4096 = 2^24, still fits a 24-bit fraction, so the inputs carry no
    // rounding of their own.
    SingleBits root = SingleSquareRoot(in_, float_core::SingleFromInteger(n * n));
    EXPECT_EQ(root, float_core::SingleFromInteger(n)) << n;
  }
}

TEST_F(MathTest, PowerOperator) {
  struct Case {
    const char* expression;
    const char* shown;
  };
  // A negative power is the reciprocal of the positive one: 2^200 overflows to 1.701412E+38, and 1
  // divided by that prints as 5.877472E-39. A negative base needs a whole exponent below 2^24 =
  // 16777216.
  const Case cases[] = {
      {"2^10", " 1024"},
      {"2^-2", " .25"},
      {"(-2)^3", "-8"},
      {"(-2)^.5", "error 5"},
      {"(-2)^16777216", "error 5"},
      {"0^0", " 1"},
      {"0^5", " 0"},
      {"0^-1", "Division by zero\n 1.701412E+38"},
      {"10^39", "Overflow\n 1.701412E+38"},
      {"2^-200", "Overflow\n 5.877472E-39"},
      {"(-2)^-200", "Overflow\n 5.877472E-39"},
      {"2^-300", "Overflow\n 5.877472E-39"},
      {"9^.5", " 3"},
      {"(-3)^3", "-27"},
      {"(-1)^32769", "-1"},
      {"1.5^2", " 2.25"},
      {"2^.5", " 1.414213"},
      {"10^-39", "Overflow\n 5.877472E-39"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvalWithNotices(c.expression), c.shown) << c.expression;
  // Through EXP and LOG, 9^.5 is just below 3.
  Eval("9^.5");
  // Three itself would be 0x82400000; this is one unit in the last place less.
  EXPECT_EQ(AccumulatorSingle(in_), 0x823FFFFFu);
}

TEST_F(MathTest, NegativePowerOfAnUnderflowIsANegativeOverflowForOddExponents) {
  EXPECT_EQ(EvalWithNotices("(-2)^-201"), "Overflow\n-5.877472E-39");
}

TEST_F(MathTest, DoubleArgumentsUseTheDoublePackageOnlyWhenEnabled) {
  EnableDoubleFunctions(false);
  EXPECT_EQ(Eval("SQR(2#)"), " 1.414214");
  EXPECT_EQ(AccumulatorType(in_), kSingleType);
  // The power goes through LOG and EXP, so its last digit differs from that of SQR(2#) above.
  EXPECT_EQ(Eval("2#^.5"), " 1.414213");
  EnableDoubleFunctions(true);
  struct Case {
    const char* expression;
    const char* text;
  };
  const Case cases[] = {
      {"SQR(2#)", " 1.414213562373095"},
      {"SQR(9#)", " 3"},
      {"SIN(1#)", " .8414709848078965"},
      {"COS(1#)", " .5403023058681397"},
      {"TAN(1#)", " 1.557407724654902"},
      {"ATN(1#)", " .7853981633974483"},
      {"EXP(1#)", " 2.718281828459045"},
      {"LOG(2#)", " .6931471805599453"},
      {"LOG(10#)", " 2.302585092994046"},
      {"2#^.5", " 1.414213562373095"},
      {"2#^10", " 1024"},
      {"SIN(1)", " .841471"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvalWithNotices(c.expression), c.text) << c.expression;
  // The loop ended on another expression, so the double case runs again before its type is read.
  EXPECT_EQ(Eval("SQR(2#)"), " 1.414213562373095");
  EXPECT_EQ(AccumulatorType(in_), kDoubleType);
  EXPECT_EQ(Eval("SIN(1)"), " .841471");
  EXPECT_EQ(AccumulatorType(in_), kSingleType);
}

TEST_F(MathTest, DoublePackageErrors) {
  EnableDoubleFunctions(true);
  EXPECT_EQ(Eval("SIN(1D13)"), "error 5");
  EXPECT_EQ(Eval("COS(-1D13)"), "error 5");
  EXPECT_EQ(Eval("TAN(1D13)"), "error 5");
  EXPECT_EQ(Eval("EXP(89#)"), "error 6");
  EXPECT_EQ(Eval("EXP(-89#)"), " 0");
  EXPECT_EQ(Eval("LOG(0#)"), "error 5");
  EXPECT_EQ(Eval("SQR(-1#)"), "error 5");
  EXPECT_EQ(Eval("0#^-1"), "error 11");
  EXPECT_EQ(Eval("(-2#)^.5"), "error 5");
  EXPECT_EQ(Eval("(-2#)^3"), "-8");
  // 1D17 lies above 2^56, about 7.2E16, where a 56-bit fraction has no units bit left to tell odd
  // from even.
  EXPECT_EQ(Eval("(-2#)^1D17"), "error 5");
}

// The accumulator forms (used by the graphics statements) convert like the functions do.
TEST_F(MathTest, AccumulatorRoutinesConvertTheirArgument) {
  SetAccumulatorInteger(in_, 4);
  SquareRootAccumulator(in_);
  EXPECT_EQ(AccumulatorType(in_), kSingleType);
  EXPECT_EQ(AccumulatorSingle(in_), 0x82000000u);  // 2
  SetAccumulatorDouble(in_, kDoubleOne);
  CosineAccumulator(in_);
  EXPECT_EQ(AccumulatorType(in_), kSingleType);
  EnableDoubleFunctions(true);
  SetAccumulatorDouble(in_, kDoubleZero);
  CosineAccumulator(in_);
  EXPECT_EQ(AccumulatorType(in_), kDoubleType);
  EXPECT_NEAR(DoubleValue(AccumulatorDouble(in_)), 1.0L, 1e-16L);
  SetAccumulatorString(in_, 0);
  EXPECT_THROW(SineAccumulator(in_), BasicError);
}

}  // namespace
}  // namespace okb::math_test
