// The mathematical functions in double precision.
#include "number/math_double.h"

#include "base/errors.h"
#include "base/interp.h"
#include "number/conversions.h"
#include "number/math_arctangent.h"
#include "number/math_constants.h"
#include "number/math_operations.h"

namespace okb {

using float_core::DoubleExponent;
using float_core::DoubleFraction;
using float_core::MakeDouble;
using math_op::Add;
using math_op::Divide;
using math_op::Floor;
using math_op::Magnitude;
using math_op::Multiply;
using math_op::Negate;
using math_op::Polynomial;
using math_op::Subtract;
using namespace math_constant;

namespace {

// The functions leave their result in the accumulator as well.
DoubleBits Finish(Interp& in, DoubleBits result) {
  SetAccumulatorDouble(in, result);
  return result;
}

DoubleBits DoubleFromInteger(int32_t value) {
  return SingleAsDouble(float_core::SingleFromInteger(value));
}

// x * 2^n by the exponent byte alone; beyond the range is "Overflow", below it zero.
DoubleBits ScaleByPowerOfTwo(Interp& in, DoubleBits x, int n) {
  if (DoubleExponent(x) == 0) return x;
  int exponent = DoubleExponent(x) + n;
  if (exponent > 255) RaiseError(in, kOverflow);
  if (exponent < 1) return kDoubleZero;
  return MakeDouble(float_core::DoubleNegative(x), exponent, DoubleFraction(x));
}

// f + f * g * P(g) with g = f^2: the sine of a reduced argument |f| <= pi/2.
DoubleBits SineOfReduced(Interp& in, DoubleBits f) {
  DoubleBits g = Multiply(in, f, f);
  return Add(in, f, Multiply(in, Multiply(in, f, g), Polynomial(in, kDoubleSinTable, g)));
}

// |x| - n * pi, with pi in two parts so that n * (first part) is exact.
DoubleBits ReduceByPi(Interp& in, DoubleBits magnitude, DoubleBits n) {
  return Subtract(in, Subtract(in, magnitude, Multiply(in, n, kPiHigh)), Multiply(in, n, kPiLow));
}

void CheckTrigonometricRange(Interp& in, DoubleBits x) {
  if (DoubleExponent(x) >= 172) RaiseError(in, kIllegalFunctionCall);
}

}  // namespace

DoubleBits DoubleSquareRoot(Interp& in, DoubleBits x) {
  if (DoubleExponent(x) == 0) return Finish(in, kDoubleZero);
  if (math_op::IsNegative(x)) RaiseError(in, kIllegalFunctionCall);
  // x = m * 2^(2k) with m in [1/2, 2); Newton's iteration from m converges on sqrt(m).
  int e = DoubleExponent(x) - 128;
  int odd = e & 1;
  DoubleBits m = MakeDouble(false, 128 + odd, DoubleFraction(x));
  DoubleBits root = m;
  for (int step = 0; step < 5; ++step) {
    root = Multiply(in, Add(in, root, Divide(in, m, root)), kDoubleHalf);
  }
  return Finish(in, ScaleByPowerOfTwo(in, root, (e - odd) / 2));
}

DoubleBits DoubleSine(Interp& in, DoubleBits x) {
  CheckTrigonometricRange(in, x);
  DoubleBits magnitude = Magnitude(x);
  DoubleBits n = Floor(in, Add(in, Multiply(in, magnitude, kInversePi), kDoubleHalf));
  DoubleBits sine = SineOfReduced(in, ReduceByPi(in, magnitude, n));
  bool negate = math_op::IsNegative(x) != ((math_op::WholeDoubleValue(n) & 1) != 0);
  return Finish(in, negate ? Negate(sine) : sine);
}

DoubleBits DoubleCosine(Interp& in, DoubleBits x) {
  CheckTrigonometricRange(in, x);
  // cos x = (-1)^k sin(|x| - (k - 1/2) pi) with k = INT(|x| / pi + 1).
  DoubleBits magnitude = Magnitude(x);
  DoubleBits k = Floor(in, Add(in, Multiply(in, magnitude, kInversePi), kDoubleOne));
  DoubleBits n = Subtract(in, k, kDoubleHalf);
  DoubleBits cosine = SineOfReduced(in, ReduceByPi(in, magnitude, n));
  bool negate = (math_op::WholeDoubleValue(k) & 1) != 0;
  return Finish(in, negate ? Negate(cosine) : cosine);
}

DoubleBits DoubleTangent(Interp& in, DoubleBits x) {
  DoubleBits sine = DoubleSine(in, x);
  DoubleBits cosine = DoubleCosine(in, x);
  return Finish(in, Divide(in, sine, cosine));
}

DoubleBits DoubleArctangent(Interp& in, DoubleBits x) {
  static constexpr math_op::ArctangentConstants<DoubleBits> kConstants = {
      kDoubleOne,     kDoubleRootThree, kDoubleTangentFifteenDegrees,
      kDoubleSixthPi, kDoubleHalfPi,    kDoubleAtnTable};
  return Finish(in, math_op::Arctangent(in, x, kConstants));
}

DoubleBits DoubleExponential(Interp& in, DoubleBits x) {
  // |x| of 128 or more is out of range whatever the product with 1/ln 2 would round to.
  DoubleBits t = DoubleExponent(x) >= 136 ? x : Multiply(in, x, kDoubleInverseLnTwo);
  if (DoubleExponent(t) >= 136) {
    if (math_op::IsNegative(t)) return Finish(in, kDoubleZero);
    RaiseError(in, kOverflow);
  }
  if (DoubleExponent(t) < 72) return Finish(in, kDoubleOne);
  // e^x = 2^(n+1) * (1/2 + P / (Q - P)) with n the nearest whole number to x / ln 2 and the
  // rational approximation on the remainder g = x - n ln 2.
  SetAccumulatorDouble(in, t);
  ToInteger(in);
  int n = AccumulatorInteger(in);
  DoubleBits nd = DoubleFromInteger(n);
  DoubleBits g =
      Subtract(in, Subtract(in, x, Multiply(in, nd, kLnTwoHigh)), Multiply(in, nd, kLnTwoLow));
  DoubleBits z = Multiply(in, g, g);
  DoubleBits p = Multiply(in, g, Polynomial(in, kDoubleExpNumeratorTable, z));
  DoubleBits q = Polynomial(in, kDoubleExpDenominatorTable, z);
  DoubleBits r = Add(in, kDoubleHalf, Divide(in, p, Subtract(in, q, p)));
  return Finish(in, ScaleByPowerOfTwo(in, r, n + 1));
}

DoubleBits DoubleLogarithm(Interp& in, DoubleBits x) {
  if (DoubleExponent(x) == 0 || math_op::IsNegative(x)) RaiseError(in, kIllegalFunctionCall);
  int e = DoubleExponent(x) - 128;
  DoubleBits f = MakeDouble(false, 128, DoubleFraction(x));
  DoubleBits z;
  if (float_core::SignOfDoubleDifference(f, kRootHalf) > 0) {
    z = Divide(in, Subtract(in, f, kDoubleOne), Add(in, Multiply(in, f, kDoubleHalf), kDoubleHalf));
  } else {
    --e;
    DoubleBits shifted = Subtract(in, f, kDoubleHalf);
    z = Divide(in, shifted, Add(in, Multiply(in, shifted, kDoubleHalf), kDoubleHalf));
  }
  DoubleBits w = Multiply(in, z, z);
  DoubleBits ratio =
      Divide(in, Multiply(in, Multiply(in, z, w), Polynomial(in, kDoubleLogNumeratorTable, w)),
             Polynomial(in, kDoubleLogDenominatorTable, w));
  DoubleBits r = Add(in, z, ratio);
  DoubleBits ed = DoubleFromInteger(e);
  return Finish(in, Add(in, Add(in, Multiply(in, ed, kLnTwoLow), r), Multiply(in, ed, kLnTwoHigh)));
}

}  // namespace okb
