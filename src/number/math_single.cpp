// The mathematical functions in single precision.
#include "number/math_single.h"

#include <array>
#include <bit>
#include <utility>

#include "base/errors.h"
#include "base/interp.h"
#include "number/conversions.h"
#include "number/math_arctangent.h"
#include "number/math_constants.h"
#include "number/math_operations.h"
#include "number/overflow_report.h"

namespace okb {

using float_core::DoubleExponent;
using float_core::DoubleFraction;
using float_core::MakeDouble;
using float_core::MakeSingle;
using float_core::SingleExponent;
using float_core::SingleFraction;
using float_core::SingleFromInteger;
using math_op::Add;
using math_op::Magnitude;
using math_op::Multiply;
using math_op::Negate;
using math_op::Polynomial;
using math_op::Subtract;
using namespace math_constant;

namespace {

using Wide = unsigned __int128;

constexpr SingleBits kQuarterSingle = 0x7F000000;

// The turns in an angle of |x| radians, |x| * (1 / (2 pi)) as the double product rounds it:
// the 24-bit fraction times the constant's 56 bits is exact in 80 bits, rounded to nearest
// (ties to even) on the 24 below the result.
DoubleBits TurnsOf(SingleBits magnitude) {
  int exponent = SingleExponent(magnitude);
  if (exponent == 0) return kDoubleZero;
  Wide product = Wide{SingleFraction(magnitude)} * DoubleFraction(kInverseTwoPi);
  exponent += DoubleExponent(kInverseTwoPi) - 128;
  if (!(product >> 79)) {
    product <<= 1;
    --exponent;
  }
  uint64_t fraction = static_cast<uint64_t>(product >> 24);
  uint32_t rest = static_cast<uint32_t>(product) & 0xFFFFFF;
  constexpr uint32_t kHalf = 0x800000;
  fraction += rest > kHalf || (rest == kHalf && (fraction & 1));
  if (fraction == (uint64_t{1} << 56)) {
    fraction = float_core::kDoubleHiddenBit;
    ++exponent;
  }
  if (exponent <= 0) return kDoubleZero;
  return MakeDouble(false, exponent, fraction);
}

// The fractional part of a non-negative double, exact (INT and the difference leave it so).
DoubleBits FractionalPart(DoubleBits t) {
  int exponent = DoubleExponent(t);
  if (exponent <= 128) return t;
  if (exponent >= 184) return kDoubleZero;
  uint64_t rest = DoubleFraction(t) & ((uint64_t{1} << (184 - exponent)) - 1);
  if (rest == 0) return kDoubleZero;
  int shift = std::countl_zero(rest) - 8;
  return MakeDouble(false, exponent - shift, rest << shift);
}

// A single from a 24-bit fraction and the bit below it, rounded as CSNG rounds a double: a set
// bit below increments the fraction.
SingleBits RoundedHalfUp(int exponent, uint32_t fraction, bool halfBit) {
  fraction += halfBit;
  if (fraction == (uint32_t{1} << 24)) {
    fraction = float_core::kSingleHiddenBit;
    ++exponent;
  }
  return MakeSingle(false, exponent, fraction);
}

// sin(2 pi f) for a fraction of a full turn 0 <= f < 1: the quarter turn q the angle falls in
// folds it into 0 <= u <= 1/4, where the polynomial holds. With r the fractional part of 4f,
// u is r / 4, or (1 - r) / 4 in odd quarters; every step of that is exact in double precision
// (r has no bits below 2^-55 once f is a quarter or more), so it is done here on a fixed-point
// word holding r * 2^64, and only the rounding of u to a single remains.
SingleBits SineOfTurn(Interp& in, DoubleBits f) {
  int exponent = DoubleExponent(f);
  int quadrant = 0;
  SingleBits u;
  if (exponent <= 126) {
    // Below a quarter: u is f itself.
    uint64_t fraction = DoubleFraction(f);
    u = exponent == 0
            ? kSingleZero
            : RoundedHalfUp(exponent, static_cast<uint32_t>(fraction >> 32), (fraction >> 31) & 1);
  } else {
    uint64_t turn = DoubleFraction(f) << (exponent - 120);  // f * 2^64
    quadrant = static_cast<int>(turn >> 62);
    uint64_t rest = turn << 2;
    if (quadrant & 1) rest = 0 - rest;
    if (rest == 0) {
      u = (quadrant & 1) ? kQuarterSingle : kSingleZero;
    } else {
      int shift = std::countl_zero(rest);
      uint64_t normal = rest << shift;
      u = RoundedHalfUp(126 - shift, static_cast<uint32_t>(normal >> 40), (normal >> 39) & 1);
    }
  }
  SingleBits sine = SingleExponent(u) < 116
                        ? Multiply(in, u, kTwoPi)
                        : Multiply(in, u, Polynomial(in, kSinTable, Multiply(in, u, u)));
  return quadrant >= 2 ? Negate(sine) : sine;
}

// The fractional part of the turns in an angle of |x| radians.
DoubleBits TurnFractionOf(SingleBits x) {
  return FractionalPart(TurnsOf(Magnitude(x)));
}

// sin x from the fractional part f of its turns (x not tiny).
SingleBits SineOfSingle(Interp& in, SingleBits x, DoubleBits f) {
  SingleBits sine = SineOfTurn(in, f);
  return math_op::IsNegative(x) ? Negate(sine) : sine;
}

// f + 1/4 in double precision for 0 <= f < 1. From f = 1/4 up, the quarter has a single bit
// that aligns without loss, and the sum is exact whenever it fits in 56 bits; then it is formed
// here on a fixed-point word. Otherwise it may round, by the double addition's own rules.
DoubleBits PlusQuarterTurn(Interp& in, DoubleBits f) {
  int exponent = DoubleExponent(f);
  if (exponent >= 127) {
    Wide sum = (Wide{DoubleFraction(f)} << (exponent - 120)) + (Wide{1} << 62);  // * 2^64
    bool whole = (sum >> 64) != 0;
    uint64_t below = whole ? 0x1FF : 0xFF;  // the bits below the sum's last place
    if ((static_cast<uint64_t>(sum) & below) == 0) {
      return whole ? MakeDouble(false, 129, static_cast<uint64_t>(sum >> 9))
                   : MakeDouble(false, 128, static_cast<uint64_t>(sum >> 8));
    }
  }
  return Add(in, f, kQuarter);
}

// cos x from the fractional part f of the turns in x: sin(2 pi (f + 1/4)).
SingleBits CosineOfTurn(Interp& in, DoubleBits f) {
  return SineOfTurn(in, FractionalPart(PlusQuarterTurn(in, f)));
}

// The whole square root of a number from 2^48 to 2^50, bit by bit by the restoring method
// (only for building the table below).
constexpr uint64_t RestoringSquareRoot(uint64_t radicand) {
  uint64_t root = 0;
  for (uint64_t bit = uint64_t{1} << 48; bit != 0; bit >>= 2) {
    if (radicand >= root + bit) {
      radicand -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return root;
}

// For each value of the top ten bits of a radicand from 2^48 to 2^50, a root not below that of
// any radicand starting with them, within 1/512 of it.
constexpr int kRootGuessShift = 40;
constexpr int kRootGuessFirst = 1 << (48 - kRootGuessShift);
inline constexpr auto kRootGuess = [] {
  std::array<uint32_t, (1 << (50 - kRootGuessShift)) - kRootGuessFirst> table{};
  for (size_t i = 0; i < table.size(); ++i) {
    uint64_t nextStart = uint64_t{kRootGuessFirst + i + 1} << kRootGuessShift;
    table[i] = static_cast<uint32_t>(RestoringSquareRoot(nextStart - 1) + 1);
  }
  return table;
}();

// floor(sqrt(radicand)) for 2^48 <= radicand < 2^50. Newton's steps from a root above the
// true one stay above it, each roughly squaring the error: two of them from the table's guess
// leave it at most a unit or two high.
uint64_t WholeSquareRoot(uint64_t radicand) {
  uint64_t root = kRootGuess[(radicand >> kRootGuessShift) - kRootGuessFirst];
  root = (root + radicand / root) >> 1;
  root = (root + radicand / root) >> 1;
  while (root * root > radicand) --root;
  return root;
}

// Horner's rule for a table whose leading coefficient is one: the product by one is exact, so
// the rule starts with x + the next coefficient.
template <size_t N>
SingleBits MonicPolynomial(Interp& in, const std::array<SingleBits, N>& table, SingleBits x) {
  static_assert(N >= 2);
  SingleBits sum = Add(in, x, table[1]);
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((sum = Add(in, Multiply(in, sum, x), table[I + 2])), ...);
  }
  (std::make_index_sequence<N - 2>{});
  return sum;
}

// p * 2^n for a nonzero single p, as the product by the single 2^n gives it: only the exponent
// moves while it stays in range; beyond it the product makes its overflow report or zero.
SingleBits ScaleByPowerOfTwo(Interp& in, SingleBits p, int n) {
  int exponent = SingleExponent(p) + n;
  if (exponent >= 1 && exponent <= 255) {
    return MakeSingle(float_core::SingleNegative(p), exponent, SingleFraction(p));
  }
  return Multiply(in, p, MakeSingle(false, n + 129, float_core::kSingleHiddenBit));
}

// The functions leave their result in the accumulator as well.
SingleBits Finish(Interp& in, SingleBits result) {
  SetAccumulatorSingle(in, result);
  return result;
}

}  // namespace

SingleBits SingleSquareRoot(Interp& in, SingleBits x) {
  if (SingleExponent(x) == 0) return Finish(in, kSingleZero);
  if (math_op::IsNegative(x)) RaiseError(in, kIllegalFunctionCall);
  // x = f * 2^e with 1/2 <= f < 1; an odd e moves one bit into the fraction so that the
  // exponent halves exactly. The root of the fraction is taken 25 bits long, truncated (what
  // the restoring method leaves), and rounded on its last bit.
  int e = SingleExponent(x) - 128;
  bool odd = (e & 1) != 0;
  uint64_t radicand = static_cast<uint64_t>(SingleFraction(x)) << (odd ? 25 : 26);
  int halfExponent = odd ? (e + 1) / 2 : e / 2;
  uint64_t root = WholeSquareRoot(radicand);
  uint32_t fraction = static_cast<uint32_t>((root + 1) >> 1);
  if (fraction == (uint32_t{1} << 24)) {
    fraction = float_core::kSingleHiddenBit;
    ++halfExponent;
  }
  return Finish(in, MakeSingle(false, 128 + halfExponent, fraction));
}

SingleBits SingleSine(Interp& in, SingleBits x) {
  if (SingleExponent(x) < 119) return Finish(in, x);
  return Finish(in, SineOfSingle(in, x, TurnFractionOf(x)));
}

SingleBits SingleCosine(Interp& in, SingleBits x) {
  return Finish(in, CosineOfTurn(in, TurnFractionOf(x)));
}

SingleBits SingleTangent(Interp& in, SingleBits x) {
  // Sine and cosine share the angle's turns.
  DoubleBits f = TurnFractionOf(x);
  SingleBits sine = SingleExponent(x) < 119 ? x : SineOfSingle(in, x, f);
  return Finish(in, math_op::Divide(in, sine, CosineOfTurn(in, f)));
}

SingleBits SingleArctangent(Interp& in, SingleBits x) {
  static constexpr math_op::ArctangentConstants<SingleBits> kConstants = {
      kSingleOne, kRootThree, kTangentFifteenDegrees, kSixthPi, kHalfPi, kAtnTable};
  return Finish(in, math_op::Arctangent(in, x, kConstants));
}

SingleBits SingleExponential(Interp& in, SingleBits x) {
  // e^x = 2^t with t = x / ln 2, split into a whole power n and a fraction 0 <= f < 1. An
  // |x| of 128 or more is out of range whatever the product would round to.
  SingleBits t = SingleExponent(x) >= 136 ? x : Multiply(in, x, kInverseLnTwo);
  if (SingleExponent(t) >= 136) {
    if (math_op::IsNegative(t)) return Finish(in, kSingleZero);
    SetAccumulatorSingle(in, t);
    ReportOverflow(in, false);
    return AccumulatorSingle(in);
  }
  if (SingleExponent(t) < 104) return Finish(in, kSingleOne);
  SetAccumulatorSingle(in, t);
  int32_t n = FloorSingleToInteger(in);
  if (n == 127) {
    ReportOverflow(in, false);
    return AccumulatorSingle(in);
  }
  SingleBits f = Subtract(in, t, SingleFromInteger(n));
  return Finish(in, ScaleByPowerOfTwo(in, Polynomial(in, kExpTable, f), n));
}

SingleBits SingleLogarithm(Interp& in, SingleBits x) {
  if (SingleExponent(x) == 0 || math_op::IsNegative(x)) RaiseError(in, kIllegalFunctionCall);
  if (x == kSingleOne) return Finish(in, kSingleZero);
  // x = m * 2^e with 1/2 <= m < 1, and log2(m) = P(m) / Q(m).
  int e = SingleExponent(x) - 128;
  SingleBits m = MakeSingle(false, 128, SingleFraction(x));
  static_assert(kLogDenominatorTable[0] == kSingleOne);
  SingleBits denominator = MonicPolynomial(in, kLogDenominatorTable, m);
  SingleBits log2m = math_op::Divide(in, Polynomial(in, kLogNumeratorTable, m), denominator);
  return Finish(in, Multiply(in, Add(in, SingleFromInteger(e), log2m), kLnTwo));
}

}  // namespace okb
