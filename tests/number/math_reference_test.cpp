// The single-precision functions, ^ and RND against the step-by-step routines they replaced.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <span>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "number/accumulator.h"
#include "number/conversions.h"
#include "number/float_core.h"
#include "number/math_constants.h"
#include "number/math_double.h"
#include "number/math_functions.h"
#include "number/math_operations.h"
#include "number/math_variables.h"
#include "number/overflow_report.h"
#include "number/power.h"
#include "number/random.h"
#include "number/single_arithmetic.h"
#include "number_test_support.h"

namespace okb::number_test {
namespace {

using float_core::MakeSingle;
using float_core::SingleExponent;
using float_core::SingleFraction;

// The functions as they were first written: every step an operation through the accumulator,
// the polynomials by Horner's rule one product and one sum at a time, the square root bit by
// bit. The faster routines must give the same values, types, errors and notices.
namespace reference {

using float_core::SingleFromInteger;
using math_op::Floor;
using math_op::IsNegative;
using math_op::Magnitude;
using math_op::Negate;
using namespace math_constant;

// Single steps through the accumulator routines, each storing its value there.
SingleBits Add(Interp& in, SingleBits a, SingleBits b) {
  return AddSingles(in, a, b);
}
SingleBits Subtract(Interp& in, SingleBits a, SingleBits b) {
  return SubtractSingles(in, a, b);
}
SingleBits Multiply(Interp& in, SingleBits a, SingleBits b) {
  return MultiplySingles(in, a, b);
}
SingleBits Divide(Interp& in, SingleBits a, SingleBits b) {
  return DivideSingles(in, a, b);
}
DoubleBits Add(Interp& in, DoubleBits a, DoubleBits b) {
  return math_op::Add(in, a, b);
}
DoubleBits Subtract(Interp& in, DoubleBits a, DoubleBits b) {
  return math_op::Subtract(in, a, b);
}
DoubleBits Multiply(Interp& in, DoubleBits a, DoubleBits b) {
  return math_op::Multiply(in, a, b);
}

// Entries run from the highest power down, and the table must not be empty: for {a, b, c} the
// result is (a * x + b) * x + c. Both the product and the sum are rounded at each step, so
// regrouping the terms would change the last bits.
SingleBits Polynomial(Interp& in, std::span<const SingleBits> table, SingleBits x) {
  SingleBits sum = table[0];
  for (size_t i = 1; i < table.size(); ++i) sum = Add(in, Multiply(in, sum, x), table[i]);
  return sum;
}

// Results chosen without arithmetic, or negated afterwards, are not in the accumulator yet.
// Storing them here matters because the tests compare the accumulator, not the returned value.
SingleBits Finish(Interp& in, SingleBits result) {
  SetAccumulatorSingle(in, result);
  return result;
}

// Sine of f turns, with f from 0 up to but not including 1. The quadrant is the whole part of 4 *
// f, and the rest is folded into the first quarter. For f = .9, 4 * f is 3.6: quadrant 3, rest .6,
// reflected to .4, so u = .1 and the sine is negated.
SingleBits SineOfTurn(Interp& in, DoubleBits f) {
  DoubleBits quarters = Multiply(in, f, DoubleBits{0x8300000000000000});
  DoubleBits quadrantValue = Floor(in, quarters);
  int64_t quadrant = math_op::WholeDoubleValue(quadrantValue);
  DoubleBits rest = Subtract(in, quarters, quadrantValue);
  // Odd quadrants run backwards. A rest of 0 becomes 1 here, which makes u a full quarter turn and
  // the sine its peak.
  if (quadrant & 1) rest = Subtract(in, kDoubleOne, rest);
  SetAccumulatorDouble(in, Multiply(in, rest, kQuarter));
  ToSingle(in);
  SingleBits u = AccumulatorSingle(in);
  // Exponents below 116 mean u is under 2^-13 of a turn, where the cubic term is about a
  // ten-millionth of the result and the linear term alone is used. A zero u also goes this way.
  SingleBits sine = SingleExponent(u) < 116
                        ? Multiply(in, u, kTwoPi)
                        : Multiply(in, u, Polynomial(in, kSinTable, Multiply(in, u, u)));
  return quadrant >= 2 ? Negate(sine) : sine;
}

// The product is kept in double so that removing the whole turns does not eat into the digits a
// single needs. For 10 the turns are 1.5915 and the fraction .5915. The argument is a magnitude,
// so the fraction is not negative.
DoubleBits TurnFraction(Interp& in, SingleBits magnitude) {
  DoubleBits turns = Multiply(in, SingleAsDouble(magnitude), kInverseTwoPi);
  return Subtract(in, turns, Floor(in, turns));
}

SingleBits SquareRoot(Interp& in, SingleBits x) {
  // A zero is recognised by its exponent alone. Testing it before the sign keeps a zero with a
  // leftover sign bit from raising the error.
  if (SingleExponent(x) == 0) return Finish(in, kSingleZero);
  if (IsNegative(x)) RaiseError(in, kIllegalFunctionCall);
  int e = SingleExponent(x) - 128;
  bool odd = (e & 1) != 0;
  // The scaling makes the exponent even, so that it can be halved exactly. For 4 the exponent is
  // 3, which is odd: the fraction 2^23 shifts to 2^48, its root is 2^24, and the halved exponent
  // is 2, giving .5 * 2^2 = 2.
  uint64_t remainder = static_cast<uint64_t>(SingleFraction(x)) << (odd ? 25 : 26);
  int halfExponent = odd ? (e + 1) / 2 : e / 2;
  uint64_t root = 0;
  // Subtracts trial squares two bits at a time; the 25 passes from 2^48 down to 1 yield 25 root
  // bits.
  for (uint64_t bit = uint64_t{1} << 48; bit != 0; bit >>= 2) {
    if (remainder >= root + bit) {
      remainder -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  // The 25th bit serves for rounding: adding one and halving rounds up when it is set.
  uint32_t fraction = static_cast<uint32_t>((root + 1) >> 1);
  if (fraction == (uint32_t{1} << 24)) {
    fraction = float_core::kSingleHiddenBit;
    ++halfExponent;
  }
  return Finish(in, MakeSingle(false, 128 + halfExponent, fraction));
}

SingleBits Sine(Interp& in, SingleBits x) {
  // Below 2^-10, about .00098, the argument is its own sine. A zero also returns here with its
  // leftover bytes intact.
  if (SingleExponent(x) < 119) return Finish(in, x);
  SingleBits sine = SineOfTurn(in, TurnFraction(in, Magnitude(x)));
  return Finish(in, IsNegative(x) ? Negate(sine) : sine);
}

SingleBits Cosine(Interp& in, SingleBits x) {
  // Cosine is sine a quarter turn later, and the sign of x does not matter. The sum can pass one
  // turn, as .9 + .25 = 1.15 does, so the whole turn is removed again to meet the range SineOfTurn
  // needs.
  DoubleBits shifted = Add(in, TurnFraction(in, Magnitude(x)), kQuarter);
  return Finish(in, SineOfTurn(in, Subtract(in, shifted, Floor(in, shifted))));
}

SingleBits Tangent(Interp& in, SingleBits x) {
  SingleBits sine = Sine(in, x);
  SingleBits cosine = Cosine(in, x);
  // A cosine of exactly zero reaches the division as its divisor and is reported there.
  return Finish(in, Divide(in, sine, cosine));
}

// Two reductions bring the argument within tan 15 degrees of zero. For 2, inversion gives .5,
// which the second step turns into y = -.0600; the polynomial's -.0599 plus pi/6 is .4636, and
// pi/2 less that is 1.1071.
SingleBits Arctangent(Interp& in, SingleBits x) {
  bool negative = IsNegative(x);
  x = Magnitude(x);
  // Exponent 129 starts at 1, so 1 itself is inverted, which leaves it unchanged but sends it
  // through the final subtraction.
  bool inverted = SingleExponent(x) >= 129;
  if (inverted) x = Divide(in, kSingleOne, x);
  bool reduced = float_core::SignOfSingleDifference(x, kTangentFifteenDegrees) >= 0;
  SingleBits y = x;
  if (reduced) {
    y = Divide(in, Subtract(in, Multiply(in, kRootThree, x), kSingleOne), Add(in, x, kRootThree));
  }
  SingleBits angle = Multiply(in, y, Polynomial(in, kAtnTable, Multiply(in, y, y)));
  // The reductions are undone in reverse order: the added sixth of pi belongs to the inverted
  // argument, so it must go in before the subtraction from half pi.
  if (reduced) angle = Add(in, angle, kSixthPi);
  if (inverted) angle = Subtract(in, kHalfPi, angle);
  return Finish(in, negative ? Negate(angle) : angle);
}

SingleBits Exponential(Interp& in, SingleBits x) {
  // An x of magnitude 128 or more is out of range already, and multiplying it by 1 / ln 2 could
  // itself overflow. It is passed on as it stands for the next test to settle.
  SingleBits t = SingleExponent(x) >= 136 ? x : Multiply(in, x, kInverseLnTwo);
  if (SingleExponent(t) >= 136) {
    if (IsNegative(t)) return Finish(in, kSingleZero);
    SetAccumulatorSingle(in, t);
    ReportOverflow(in, false);
    return AccumulatorSingle(in);
  }
  // Below 2^-25 the power of two is indistinguishable from 1 in a 24-bit fraction.
  if (SingleExponent(t) < 104) return Finish(in, kSingleOne);
  SetAccumulatorSingle(in, t);
  int32_t n = FloorSingleToInteger(in);
  // The exponent byte would be 127 + 129 = 256, one more than it can hold. At the other end, n =
  // -128 gives 1, the smallest exponent of a nonzero value.
  if (n == 127) {
    ReportOverflow(in, false);
    return AccumulatorSingle(in);
  }
  // Flooring keeps f from 0 up to 1 for negative t as well. For x = -1, t is -1.4427, n is -2 and
  // f is .5573; 2^f = 1.4715 times 1/4 gives .3679.
  SingleBits f = Subtract(in, t, SingleFromInteger(n));
  SingleBits powerOfTwo = MakeSingle(false, n + 129, float_core::kSingleHiddenBit);
  return Finish(in, Multiply(in, Polynomial(in, kExpTable, f), powerOfTwo));
}

SingleBits Logarithm(Interp& in, SingleBits x) {
  if (SingleExponent(x) == 0 || IsNegative(x)) RaiseError(in, kIllegalFunctionCall);
  // One is .5 * 2^1, so the general path would need the quotient of the polynomials to be exactly
  // -1 to reach zero.
  if (x == kSingleOne) return Finish(in, kSingleZero);
  int e = SingleExponent(x) - 128;
  // Splits x into m * 2^e with m from .5 up to 1. For 10, m is .625 and e is 4; log2(m) is -.6781,
  // and 3.3219 * ln 2 is 2.302585.
  SingleBits m = MakeSingle(false, 128, SingleFraction(x));
  SingleBits log2m =
      Divide(in, Polynomial(in, kLogNumeratorTable, m), Polynomial(in, kLogDenominatorTable, m));
  return Finish(in, Multiply(in, Add(in, SingleFromInteger(e), log2m), kLnTwo));
}

struct Wholeness {
  bool whole;
  bool odd;
};

// Tells whether y is a whole number and whether its units bit is set. Below 1 in magnitude only
// zero is whole; from 2^24 up the units bit has left the fraction, so the value is whole and even.
// For 3 the exponent is 130, and shifting the fraction right by 22 leaves 3, which is odd. A value
// such as 3.5 also reports odd, so that flag means something only together with `whole`.
Wholeness SingleWholeness(SingleBits y) {
  int exponent = SingleExponent(y);
  if (exponent <= 128) return {exponent == 0, false};
  if (exponent > 152) return {true, false};
  uint32_t fraction = SingleFraction(y);
  int fractionBits = 152 - exponent;
  uint32_t fractionMask = (uint32_t{1} << fractionBits) - 1;
  return {(fraction & fractionMask) == 0, ((fraction >> fractionBits) & 1) != 0};
}

SingleBits RaiseToWholePower(Interp& in, SingleBits x, uint32_t n) {
  SingleBits result = kSingleOne;
  for (;;) {
    if (n & 1) result = Multiply(in, result, x);
    n >>= 1;
    // Leaving before the next squaring matters: for 2^64 a further square would be 2^128, and its
    // overflow would be reported although the result fits.
    if (n == 0) return result;
    x = Multiply(in, x, x);
  }
}

SingleBits PowerSingle(Interp& in, SingleBits x, SingleBits y) {
  // Tested before the base, so 0^0 is 1.
  if (SingleExponent(y) == 0) return kSingleOne;
  if (SingleExponent(x) == 0) {
    if (!IsNegative(y)) return kSingleZero;
    SetAccumulatorSingle(in, x);
    ReportDivisionByZero(in, false);
    return AccumulatorSingle(in);
  }
  Wholeness wholeness = SingleWholeness(y);
  // Exponent 153 begins at 2^24, where the parity that decides the sign of the result can no
  // longer be read.
  if (IsNegative(x) && (!wholeness.whole || SingleExponent(y) >= 153)) {
    RaiseError(in, kIllegalFunctionCall);
  }
  SingleBits count = Magnitude(y);
  SingleBits power;
  // Exponent 143 ends just below 2^15, so whole counts up to 32767 are multiplied out and the rest
  // go through the logarithm.
  if (wholeness.whole && SingleExponent(count) <= 143) {
    uint32_t n = SingleFraction(count) >> (152 - SingleExponent(count));
    power = RaiseToWholePower(in, x, n);
  } else {
    power = Exponential(in, Multiply(in, count, Logarithm(in, Magnitude(x))));
    if (IsNegative(x) && wholeness.odd) power = Negate(power);
  }
  if (!IsNegative(y)) return power;
  // The reciprocal of an underflowed power is an overflow, not a division by zero. For .5^-200.5
  // the product with the logarithm is -138.97, Exponential returns 0, and the overflow is reported
  // with the sign the result would have had.
  if (SingleExponent(power) == 0) {
    SetAccumulatorSingle(in, power);
    ReportOverflow(in, IsNegative(x) && wholeness.odd);
    return AccumulatorSingle(in);
  }
  return Divide(in, kSingleOne, power);
}

// The base as the accumulator's type at `leftOperandAddress`, the exponent in the accumulator;
// the double package is not under test here, so the flag stays off.
void Power(Interp& in, uint16_t leftOperandAddress) {
  // The type must be read before the conversion below changes it, because the base in memory is
  // stored in the original type. The exponent is likewise saved before loading the base overwrites
  // the accumulator.
  uint8_t type = AccumulatorType(in);
  if (type == kStringType) RaiseError(in, kTypeMismatch);
  SetOverflowNoticeState(in, 1);
  ConvertAccumulator(in, kSingleType);
  SingleBits exponent = AccumulatorSingle(in);
  LoadAccumulator(in, type, leftOperandAddress);
  ConvertAccumulator(in, kSingleType);
  SetAccumulatorSingle(in, PowerSingle(in, AccumulatorSingle(in), exponent));
  // An error thrown on the way skips this reset, and the notice state is part of the compared
  // outcome.
  SetOverflowNoticeState(in, 0);
}

uint32_t Seed(Interp& in) {
  return in.mem[fv::RndSeed] | in.mem[fv::RndSeed + 1] << 8 | in.mem[fv::RndSeed + 2] << 16;
}

// Writes three bytes and leaves the fourth alone; the outcome holds four, so a stray write there
// would show as a mismatch.
void SetSeed(Interp& in, uint32_t seed) {
  in.mem[fv::RndSeed] = static_cast<uint8_t>(seed);
  in.mem[fv::RndSeed + 1] = static_cast<uint8_t>(seed >> 8);
  in.mem[fv::RndSeed + 2] = static_cast<uint8_t>(seed >> 16);
}

// A zero argument repeats the number of the current seed. A negative one first replaces the seed
// with its own sign and fraction bits, so the same negative argument gives the same number again;
// its exponent is dropped.
SingleBits NextRandomNumber(Interp& in, SingleBits argument) {
  if (SingleExponent(argument) != 0) {
    if (float_core::SingleNegative(argument)) SetSeed(in, argument & 0xFFFFFF);
    // The 32-bit product may wrap, which does no harm because only the low 24 bits are kept.
    SetSeed(in, (Seed(in) * 214013 + 2531011) & 0xFFFFFF);
  }
  uint32_t seed = Seed(in);
  // The result is seed / 2^24, normalised. Seed 0x400000 has 23 bits, so the exponent is 127 and
  // the fraction 0x800000, which is .25. A zero seed has no top bit to normalise on and needs its
  // own return.
  if (seed == 0) return kSingleZero;
  int length = 32 - std::countl_zero(seed);
  return MakeSingle(false, 128 - (24 - length), seed << (24 - length));
}

void SeedRandomNumbers(Interp& in, uint16_t seedWord) {
  // The word fills the upper two seed bytes and the lowest keeps its old value, so the new
  // sequence depends on the previous seed too.
  in.mem[fv::RndSeed + 1] = static_cast<uint8_t>(seedWord);
  in.mem[fv::RndSeed + 2] = static_cast<uint8_t>(seedWord >> 8);
  SetSeed(in, (Seed(in) * 214013 + 2531011) & 0xFFFFFF);
}

}  // namespace reference

// Operands aimed at the edges of the functions: zeros with leftover bytes, both ends of the
// exponent range and the thresholds the functions test, exact squares, whole numbers, halves,
// arguments next to multiples of a quarter turn and values next to one.
class Operands {
 public:
  explicit Operands(uint64_t seed) : random_(seed) {}

  uint32_t Bits() { return static_cast<uint32_t>(random_()); }
  // `n` must not be zero.
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random_() % n); }

  // `steps` units in the last place away from `x` (same sign, exponent carried).
  static SingleBits Nudge(SingleBits x, int steps) {
    // Closes the gap left by the sign bit, so exponent and fraction form one integer and a step
    // carries between them: one unit below 1 (0x81000000) is 0x807FFFFF. Results with exponent 0
    // or 255 are refused, and x is returned instead.
    uint32_t magnitude = (x & 0x7FFFFF) | static_cast<uint32_t>(SingleExponent(x)) << 23;
    magnitude = static_cast<uint32_t>(static_cast<int32_t>(magnitude) + steps);
    if (magnitude >= 0x7F800000u || magnitude < 0x800000u) return x;
    return (magnitude >> 23) << 24 | (x & float_core::kSingleSignBit) | (magnitude & 0x7FFFFF);
  }

  // Two thirds of the draws are extreme patterns: no bits, all bits, a single bit, or all but one.
  // These provoke long carries and ties that random bits seldom reach. The sign position stays
  // clear for the caller to fill.
  SingleBits Fraction() {
    switch (Below(6)) {
      case 0:
        return 0;
      case 1:
        return 0x7FFFFF;
      case 2:
        return uint32_t{1} << Below(23);
      case 3:
        return 0x7FFFFF ^ (uint32_t{1} << Below(23));
      default:
        return Bits() & 0x7FFFFF;
    }
  }

  // One draw in three is a threshold or its neighbour, such as 104 and 136 for the exponential or
  // 153 for negative bases. Most others fall in 110 to 149, about 2^-19 to 2^21. Zero is not
  // produced here.
  int Exponent() {
    static constexpr int kEdges[] = {1,   2,   3,   70,  100, 103, 104, 105, 115, 116, 117,
                                     118, 119, 120, 126, 127, 128, 129, 130, 131, 134, 135,
                                     136, 137, 143, 144, 145, 151, 152, 153, 154, 254, 255};
    if (Below(3) == 0) return kEdges[Below(std::size(kEdges))];
    return Below(4) == 0 ? static_cast<int>(1 + Below(255)) : static_cast<int>(110 + Below(40));
  }

  SingleBits Whole(int32_t n) { return float_core::SingleFromInteger(n); }

  SingleBits Any() {
    SingleBits sign = Below(2) ? float_core::kSingleSignBit : 0;
    switch (Below(10)) {
      case 0:
        return Bits() & 0x00FFFFFF;  // zero with leftover bytes
      case 1: {
        // Exact squares and their neighbours.
        uint32_t root = 1 + Below(4096);
        return Nudge(Whole(static_cast<int32_t>(root * root)), static_cast<int>(Below(3)) - 1);
      }
      case 2: {
        // Next to multiples of a quarter turn.
        SingleBits quarterTurns = Whole(static_cast<int32_t>(Below(2000)));
        SingleBits near = MultiplyExactly(quarterTurns, math_constant::kHalfPi);
        return Nudge(near, static_cast<int>(Below(9)) - 4) | sign;
      }
      case 3:
        // Just above one, the logarithm adds e = 1 to a log2(m) close to -1, so nearly all leading
        // bits cancel.
        return Nudge(kSingleOne, static_cast<int>(Below(41)) - 20);
      case 4:
        return Whole(static_cast<int32_t>(Below(2001)) - 1000);
      default:
        return static_cast<uint32_t>(Exponent()) << 24 | sign | Fraction();
    }
  }

  // Exponents of ^: small whole numbers of either sign, halves, the edges of the whole-power
  // range and of the range where a negative base is allowed, and any value.
  SingleBits PowerExponent() {
    SingleBits sign = Below(2) ? float_core::kSingleSignBit : 0;
    switch (Below(6)) {
      case 0:
      case 1:
        return Whole(static_cast<int32_t>(Below(81)) - 40);
      case 2:
        // Clearing a random number of low bits yields whole numbers, halves and other short
        // fractions, from .5 up to just under 32768.
        return MakeSingle(sign != 0, 128 + static_cast<int>(Below(16)),
                          float_core::kSingleHiddenBit | (Bits() & 0x7FFFFF & ~0u << Below(24)));
      case 3: {
        static constexpr int32_t kEdges[] = {32767,   32768, 32769, 65535, 1 << 23, (1 << 24) - 1,
                                             1 << 24, 255,   256,   127,   128};
        return Whole(kEdges[Below(std::size(kEdges))]) | sign;
      }
      default:
        return Any();
    }
  }

 private:
  // The single product, rounded by truncation: only used to place arguments, not as a result.
  static SingleBits MultiplyExactly(SingleBits a, SingleBits b) {
    if (SingleExponent(a) == 0) return 0;
    uint64_t product = uint64_t{SingleFraction(a)} * SingleFraction(b);
    int exponent = SingleExponent(a) + SingleExponent(b) - 128;
    // The product of two 24-bit fractions has 47 or 48 bits; the shorter one is shifted up so that
    // the hidden bit lands in place. Only `a` is tested for zero, so `b` must not be zero.
    if (!(product >> 47)) {
      product <<= 1;
      --exponent;
    }
    return MakeSingle(false, exponent, static_cast<uint32_t>(product >> 24));
  }

  std::mt19937_64 random_;
};

// Two interpreters side by side, the one under test and the one running the reference. Half
// the cases run with an error trap set (every report raises its error), half without (the
// notice state shows whether a notice was shown). An outcome is the accumulator's value bytes
// and type, the notice state, the seed bytes and the error raised, if any.
class MathReferenceTest : public NumberTest {
 protected:
  Machine referenceMachine_{std::make_unique<HeadlessFrontEnd>()};
  Interp reference_{referenceMachine_, dos_};
  // The fixed seed repeats the same operands in each run, so a failing case can be reproduced.
  Operands operands_{21};
  int errors_ = 0;  // outcomes that raised an error: the generator reaches the edges

  MathReferenceTest() {
    for (Interp* in : {&in_, &reference_}) {
      InstallUpwardCalls(*in);
      // Notices go to the (headless) screen; the notice state tells whether one was shown.
      in->mem[fv::StdoutRedirected] = 0;
      InitRandomSeed(*in);
    }
  }

  struct Outcome {
    std::array<uint8_t, 8> value;
    uint8_t type;
    uint8_t noticeState;
    std::array<uint8_t, 4> seed;
    int error;
    bool operator==(const Outcome&) const = default;
  };

  // The same starting state in both: accumulator, trap, notice state and seed.
  void Prepare(uint8_t type, uint64_t accumulatorBytes, bool trapped, uint32_t seed) {
    for (Interp* in : {&in_, &reference_}) {
      // The eight bytes begin at the low extension. Singles and integers occupy the upper four,
      // which is why callers shift them left by 32.
      in->mem.CopyIn(fv::AccumulatorLowExtension, &accumulatorBytes, 8);
      SetAccumulatorType(*in, type);
      in->mem.SetWord(fv::ErrorTrapLine, trapped ? 10 : 0);
      SetOverflowNoticeState(*in, 1);
      in->mem.CopyIn(fv::RndSeed, &seed, 4);
    }
  }

  template <typename Work>
  static Outcome Run(Interp& in, Work work) {
    // The state is read after an error as well as after success, so what a failing routine leaves
    // behind has to match too. Value bytes beyond the four copied for the shorter types stay zero
    // and compare equal.
    Outcome outcome{};
    try {
      work(in);
    } catch (const BasicError& error) {
      outcome.error = error.number;
    }
    outcome.type = AccumulatorType(in);
    in.mem.CopyOut(outcome.value.data(), AccumulatorValueAddress(outcome.type),
                   outcome.type == kDoubleType ? 8 : 4);
    outcome.noticeState = in.mem[fv::OverflowNoticeState];
    in.mem.CopyOut(outcome.seed.data(), fv::RndSeed, 4);
    return outcome;
  }

  template <typename Tested, typename Expected>
  ::testing::AssertionResult Same(Tested tested, Expected expected, uint64_t argument) {
    Outcome a = Run(in_, tested), b = Run(reference_, expected);
    // Counts the reference's errors, so the minimums in the tests do not depend on the routine
    // under test.
    errors_ += b.error != 0;
    if (a == b) return ::testing::AssertionSuccess();
    auto result = ::testing::AssertionFailure();
    result << std::hex << "argument " << argument << ": error " << std::dec << a.error << " vs "
           << b.error << ", type " << int{a.type} << " vs " << int{b.type} << ", notice state "
           << int{a.noticeState} << " vs " << int{b.noticeState} << ", value/seed bytes";
    for (size_t i = 0; i < a.value.size(); ++i)
      result << ' ' << int{a.value[i]} << '/' << int{b.value[i]};
    for (size_t i = 0; i < a.seed.size(); ++i)
      result << ' ' << int{a.seed[i]} << '/' << int{b.seed[i]};
    return result;
  }

  using Accumulator = void (*)(Interp&);
  using Reference = SingleBits (*)(Interp&, SingleBits);

  // `count` arguments, each as a single in the accumulator and, for some, as an integer or a
  // double (converted to single as the functions do).
  void CheckFunction(Accumulator tested, Reference expected, int count) {
    for (int i = 0; i < count; ++i) {
      SingleBits x = operands_.Any();
      uint8_t type = kSingleType;
      uint64_t bytes = uint64_t{x} << 32;
      if (operands_.Below(8) == 0) {
        type = kIntegerType;
        bytes = operands_.Bits() & 0xFFFF;
        bytes <<= 32;
      } else if (operands_.Below(8) == 0) {
        type = kDoubleType;
        // Random low bytes below the single's bits make the conversion to single do real rounding.
        bytes |= operands_.Bits();
      }
      Prepare(type, bytes, operands_.Below(2) != 0, operands_.Bits());
      ASSERT_TRUE(Same(
          tested,
          [expected, type](Interp& in) {
            // The reference functions take a single, so the conversion that the tested routine
            // does for itself happens here.
            ConvertAccumulator(in, kSingleType);
            expected(in, AccumulatorSingle(in));
            (void)type;
          },
          bytes));
    }
  }
};

TEST_F(MathReferenceTest, SquareRoot) {
  CheckFunction(SquareRootAccumulator, reference::SquareRoot, 100000);
  // Negative operands are errors with or without a trap; the minimum shows that they are still
  // being generated.
  EXPECT_GT(errors_, 1000);
}

TEST_F(MathReferenceTest, SineCosineAndTangent) {
  CheckFunction(SineAccumulator, reference::Sine, 150000);
  CheckFunction(CosineAccumulator, reference::Cosine, 150000);
  CheckFunction(TangentAccumulator, reference::Tangent, 150000);
  EXPECT_GT(errors_, 0);  // tangents of a cosine of exactly zero, trapped
}

TEST_F(MathReferenceTest, ArctangentExponentialAndLogarithm) {
  CheckFunction(ArctangentAccumulator, reference::Arctangent, 60000);
  CheckFunction(ExponentialAccumulator, reference::Exponential, 60000);
  CheckFunction(LogarithmAccumulator, reference::Logarithm, 60000);
  EXPECT_GT(errors_, 1000);
}

TEST_F(MathReferenceTest, Power) {
  constexpr uint16_t kBase = kOperandArea;
  for (int i = 0; i < 200000; ++i) {
    SingleBits y = operands_.PowerExponent();
    SingleBits x = operands_.Below(4) == 0
                       ? operands_.Whole(static_cast<int32_t>(operands_.Below(41)) - 20)
                       : operands_.Any();
    // The exponent and base are of one type: singles, or integers when both are whole.
    uint8_t type = kSingleType;
    uint64_t bytes = uint64_t{y} << 32;
    uint32_t base = x;
    if (operands_.Below(6) == 0) {
      type = kIntegerType;
      int16_t n = static_cast<int16_t>(static_cast<int>(operands_.Below(81)) - 40);
      // Below(41) - 20 wraps as an unsigned number, and the cast brings it back to -20 through 20.
      int16_t m = operands_.Below(8) == 0 ? static_cast<int16_t>(operands_.Bits())
                                          : static_cast<int16_t>(operands_.Below(41) - 20);
      bytes = uint64_t{static_cast<uint16_t>(n)} << 32;
      base = static_cast<uint16_t>(m);
    }
    Prepare(type, bytes, operands_.Below(2) != 0, 0);
    for (Interp* in : {&in_, &reference_}) in->mem.CopyIn(kBase, &base, 4);
    // The argument shown on failure holds the exponent in its upper half and the base in its lower
    // half.
    ASSERT_TRUE(Same([](Interp& in) { PowerAccumulator(in, kBase); },
                     [](Interp& in) { reference::Power(in, kBase); }, bytes | uint64_t{base}));
  }
  EXPECT_GT(errors_, 1000);
}

TEST_F(MathReferenceTest, RandomNumbersAndSeeds) {
  for (int i = 0; i < 200000; ++i) {
    SingleBits argument = operands_.Below(3) == 0   ? operands_.Bits() & 0x00FFFFFF
                          : operands_.Below(2) == 0 ? operands_.Any()
                                                    : operands_.Bits();
    // One seed in 16 has its low 24 bits clear and leftovers in the fourth byte, to reach the
    // zero-seed case.
    uint32_t seed = operands_.Below(16) == 0 ? operands_.Bits() & 0xFF000000 : operands_.Bits();
    Prepare(kSingleType, 0, false, seed);
    ASSERT_TRUE(
        Same([argument](Interp& in) { SetAccumulatorSingle(in, NextRandomNumber(in, argument)); },
             [argument](Interp& in) {
               SetAccumulatorSingle(in, reference::NextRandomNumber(in, argument));
             },
             argument));
    auto seedWord = static_cast<uint16_t>(operands_.Bits());
    // Runs on the state the first comparison left, which is equal on both sides because that
    // assertion passed.
    ASSERT_TRUE(Same([seedWord](Interp& in) { SeedRandomNumbers(in, seedWord); },
                     [seedWord](Interp& in) { reference::SeedRandomNumbers(in, seedWord); },
                     seedWord));
  }
}

}  // namespace
}  // namespace okb::number_test
