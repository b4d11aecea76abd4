#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../expr/expr_test_support.h"
#include "base/fixed_variables.h"
#include "number/accumulator.h"
#include "number/float_core.h"
#include "number/overflow_report.h"
#include "number/random.h"

namespace okb::math_test {

// Expressions evaluated with the whole evaluator, plus the stored values as long doubles so
// that results can be checked against the host's mathematical library.
class MathTest : public expr_test::ExprTest {
 protected:
  void SetUp() override {
    ExprTest::SetUp();
    in_.mem[fv::StdoutRedirected] = 1;
    InitRandomSeed(in_);
  }

  void EnableDoubleFunctions(bool enabled) {
    in_.mem[fv::DoublePrecisionFunctionsFlag] = enabled ? 1 : 0;
  }

  // Evaluates and returns what was shown meanwhile (notices) followed by the value's text.
  std::string EvalWithNotices(const std::string& expression) {
    ResetOverflowNotice(in_);
    ::testing::internal::CaptureStdout();
    std::string value = Eval(expression);
    in_.machine.FlushStdout();
    return ::testing::internal::GetCapturedStdout() + value;
  }

  static long double SingleValue(SingleBits bits) {
    int exponent = float_core::SingleExponent(bits);
    if (exponent == 0) return 0;
    long double magnitude =
        std::ldexp(static_cast<long double>(float_core::SingleFraction(bits)), exponent - 152);
    return float_core::SingleNegative(bits) ? -magnitude : magnitude;
  }

  static long double DoubleValue(DoubleBits bits) {
    int exponent = float_core::DoubleExponent(bits);
    if (exponent == 0) return 0;
    long double magnitude =
        std::ldexp(static_cast<long double>(float_core::DoubleFraction(bits)), exponent - 184);
    return float_core::DoubleNegative(bits) ? -magnitude : magnitude;
  }

  // The weight of one unit in the last place of a single or double near `value`.
  static long double SingleUlp(long double value) {
    int exponent;
    std::frexp(value, &exponent);
    return std::ldexp(1.0L, exponent - 24);
  }
  static long double DoubleUlp(long double value) {
    int exponent;
    std::frexp(value, &exponent);
    return std::ldexp(1.0L, exponent - 56);
  }
};

}  // namespace okb::math_test
