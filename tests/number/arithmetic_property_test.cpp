#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/single_arithmetic.h"
#include "number_test_support.h"

namespace okb::number_test {
namespace {

using float_core::MakeDouble;
using float_core::MakeSingle;
using Wide = unsigned __int128;

constexpr int kPairs = 1000000;

int BitLength(Wide value) {
  int length = 0;
  for (; value != 0; value >>= 1) ++length;
  return length;
}

// Rounds magnitude * 2^scale to a `bits`-bit fraction, to nearest with ties to even, and
// returns the stored format (bias 128, fraction in [1/2, 1)); exponents stay in range here.
Wide RoundToFormat(bool negative, Wide magnitude, int scale, int bits) {
  if (magnitude == 0) return 0;
  int length = BitLength(magnitude);
  int exponent = 128 + length + scale;
  Wide fraction;
  if (length <= bits) {
    fraction = magnitude << (bits - length);
  } else {
    int drop = length - bits;
    fraction = magnitude >> drop;
    Wide rest = magnitude - (fraction << drop);
    Wide half = Wide{1} << (drop - 1);
    if (rest > half || (rest == half && (fraction & 1))) ++fraction;
    if (fraction >> bits) {
      fraction >>= 1;
      ++exponent;
    }
  }
  Wide hidden = Wide{1} << (bits - 1);
  return (Wide(exponent) << bits) | (negative ? hidden : 0) | (fraction - hidden);
}

// The exact quotient fa / fb * 2^scale rounded the schoolbook way: a quotient of exactly
// `bits` bits and its remainder decide.
Wide RoundQuotient(bool negative, Wide fa, Wide fb, int scale, int bits) {
  int shift = fa >= fb ? bits - 1 : bits;
  Wide dividend = fa << shift;
  Wide quotient = dividend / fb, remainder = dividend % fb;
  if (2 * remainder > fb || (2 * remainder == fb && (quotient & 1))) ++quotient;
  return RoundToFormat(negative, quotient, scale - shift, bits);
}

struct RandomOperands {
  std::mt19937_64 random{20261222};

  uint64_t Fraction(int bits) {
    uint64_t top = uint64_t{1} << (bits - 1);
    return top | (random() & (top - 1));
  }
  bool Sign() { return random() & 1; }
  // Exponent bytes whose sums and differences stay inside 1..255.
  int Exponent() { return 97 + static_cast<int>(random() % 63); }
  int Below(int limit) { return static_cast<int>(random() % limit); }
};

class ArithmeticPropertyTest : public NumberTest {};

// Sums and differences round to nearest with ties to even, except a sum of like signs whose
// fraction carries out of the top: there the fraction's lowest bit is dropped and the bits below
// it, unmoved, round what is left.
TEST_F(ArithmeticPropertyTest, SingleSumsAndDifferencesRoundToNearestEven) {
  RandomOperands r;
  for (int i = 0; i < kPairs; ++i) {
    bool subtract = i & 1;
    uint32_t fa = static_cast<uint32_t>(r.Fraction(24)), fb = static_cast<uint32_t>(r.Fraction(24));
    int ea = r.Exponent(), eb = ea - r.Below(25);
    if (r.Below(8) == 0)
      fb = fa ^ static_cast<uint32_t>(r.Below(1 << r.Below(24)));  // cancellation
    fb |= 0x800000;
    if (r.Sign()) std::swap(ea, eb);
    bool na = r.Sign(), nb = r.Sign();
    SingleBits left = MakeSingle(na, ea, fa), right = MakeSingle(nb, eb, fb);
    SetAccumulatorSingle(in_, right);
    if (subtract) {
      SubtractSingle(in_, left);
    } else {
      AddSingle(in_, left);
    }
    // Exact: both fractions brought to the smaller exponent, `places` bits below the larger
    // operand's lowest fraction bit.
    int low = std::min(ea, eb), places = std::abs(ea - eb);
    __int128 a = static_cast<__int128>(fa) << (ea - low), b = static_cast<__int128>(fb)
                                                              << (eb - low);
    __int128 sum = (na ? -a : a) + ((nb != subtract) ? -b : b);
    Wide magnitude = sum < 0 ? -sum : sum;
    if (na == (nb != subtract) && (magnitude >> places) >> 24) {
      // The dropped bit goes; the bits below it keep their place under the shifted fraction,
      // which doubles their weight.
      Wide below = magnitude & ((Wide{1} << places) - 1);
      magnitude = (magnitude >> (places + 1) << (places + 1)) | (below << 1);
    }
    Wide expected = RoundToFormat(sum < 0, magnitude, low - 152, 24);
    ASSERT_EQ(AccumulatorSingle(in_), static_cast<SingleBits>(expected))
        << std::hex << left << (subtract ? " - " : " + ") << right;
  }
}

TEST_F(ArithmeticPropertyTest, SingleQuotientsRoundToNearestEven) {
  RandomOperands r;
  for (int i = 0; i < kPairs; ++i) {
    uint32_t fa = static_cast<uint32_t>(r.Fraction(24)), fb = static_cast<uint32_t>(r.Fraction(24));
    if (r.Below(8) == 0) fa = fb;
    int ea = r.Exponent(), eb = r.Exponent();
    bool na = r.Sign(), nb = r.Sign();
    SingleBits left = MakeSingle(na, ea, fa), right = MakeSingle(nb, eb, fb);
    SetAccumulatorSingle(in_, right);
    DivideSingle(in_, left);
    Wide expected = RoundQuotient(na != nb, fa, fb, ea - eb, 24);
    ASSERT_EQ(AccumulatorSingle(in_), static_cast<SingleBits>(expected))
        << std::hex << left << " / " << right;
  }
}

TEST_F(ArithmeticPropertyTest, DoubleProductsRoundToNearestEven) {
  RandomOperands r;
  for (int i = 0; i < kPairs; ++i) {
    uint64_t fa = r.Fraction(56), fb = r.Fraction(56);
    if (r.Below(4) == 0) {
      // Operands of 30 significant bits: their products often end exactly halfway.
      fa &= ~uint64_t{0} << 26;
      fb &= ~uint64_t{0} << 26;
    }
    int ea = r.Exponent(), eb = r.Exponent();
    bool na = r.Sign(), nb = r.Sign();
    SetAccumulatorDouble(in_, MakeDouble(na, ea, fa));
    SetSecondOperand(in_, MakeDouble(nb, eb, fb));
    MultiplyDouble(in_);
    Wide expected = RoundToFormat(na != nb, Wide{fa} * fb, ea + eb - 368, 56);
    ASSERT_EQ(AccumulatorDouble(in_), static_cast<DoubleBits>(expected))
        << std::hex << fa << " * " << fb;
  }
}

TEST_F(ArithmeticPropertyTest, DoubleQuotientsRoundToNearestEven) {
  RandomOperands r;
  for (int i = 0; i < kPairs; ++i) {
    uint64_t fa = r.Fraction(56), fb = r.Fraction(56);
    if (r.Below(8) == 0) fa = fb;
    int ea = r.Exponent(), eb = r.Exponent();
    bool na = r.Sign(), nb = r.Sign();
    SetAccumulatorDouble(in_, MakeDouble(na, ea, fa));
    SetSecondOperand(in_, MakeDouble(nb, eb, fb));
    DivideDouble(in_);
    Wide expected = RoundQuotient(na != nb, fa, fb, ea - eb, 56);
    ASSERT_EQ(AccumulatorDouble(in_), static_cast<DoubleBits>(expected))
        << std::hex << fa << " / " << fb;
  }
}

TEST_F(ArithmeticPropertyTest, DoubleSumsWithinAByteOfAlignmentAreExact) {
  RandomOperands r;
  for (int i = 0; i < kPairs / 4; ++i) {
    uint64_t fa = r.Fraction(56), fb = r.Fraction(56);
    int ea = r.Exponent(), eb = ea - r.Below(8);
    bool negative = r.Sign();
    SetAccumulatorDouble(in_, MakeDouble(negative, ea, fa));
    SetSecondOperand(in_, MakeDouble(negative, eb, fb));
    AddDouble(in_);
    Wide sum = (Wide{fa} << (ea - eb)) + fb;
    Wide expected = RoundToFormat(negative, sum, eb - 184, 56);
    ASSERT_EQ(AccumulatorDouble(in_), static_cast<DoubleBits>(expected))
        << std::hex << fa << " + " << fb;
  }
}

// 1 + (2^-56 + 2^-80): the alignment keeps only bit 5 of each dropped guard byte, so the bit
// that would lift the sum above the halfway point is lost and the tie goes to the even 1.
TEST_F(ArithmeticPropertyTest, DoubleAdditionLosesLowBitsOfFarOperands) {
  const uint64_t one = uint64_t{1} << 55;
  SetAccumulatorDouble(in_, kDoubleOne);
  SetSecondOperand(in_, MakeDouble(false, 129 - 56, one | (one >> 24)));
  AddDouble(in_);
  EXPECT_EQ(AccumulatorDouble(in_), kDoubleOne);
  // With the tie-breaking bit within the guard byte the sum rounds up.
  SetAccumulatorDouble(in_, kDoubleOne);
  SetSecondOperand(in_, MakeDouble(false, 129 - 56, one | (one >> 6)));
  AddDouble(in_);
  EXPECT_EQ(AccumulatorDouble(in_), kDoubleOne + 1);
  // An operand 57 or more binary places smaller leaves the other one unchanged.
  SetAccumulatorDouble(in_, MakeDouble(true, 200, one | 12345));
  SetSecondOperand(in_, MakeDouble(false, 143, ~uint64_t{0} >> 8));
  AddDouble(in_);
  EXPECT_EQ(AccumulatorDouble(in_), MakeDouble(true, 200, one | 12345));
}

// The product keeps the top 32 bits of the 48-bit fraction product and of its guard byte only
// bits 7..5, so products just above a halfway point round as ties.
TEST_F(ArithmeticPropertyTest, SingleProductsAreTruncatedBeforeRounding) {
  struct Case {
    uint32_t fa, fb;
    uint32_t truncated;  // the result fraction; exact rounding would give one more
  };
  const Case cases[] = {
      {0xA5B0DE, 0xD421C4, 0x894C52},  // product 894C52 80 07F8: the bits below the 32 are lost
      {0x9622BD, 0xF05FCA, 0x8CF8BE},  // product 8CF8BE 8B 8C22: guard 8B counts as 80
  };
  for (const Case& c : cases) {
    SetAccumulatorSingle(in_, MakeSingle(false, 129, c.fb));
    MultiplySingle(in_, MakeSingle(true, 129, c.fa));
    EXPECT_EQ(AccumulatorSingle(in_), MakeSingle(true, 130, c.truncated)) << std::hex << c.fa;
  }
  // Products that fit in 32 bits are exact before rounding: 3 * (1 + 2^-22) rounds up.
  SetAccumulatorSingle(in_, MakeSingle(false, 130, 0xC00000));
  MultiplySingle(in_, MakeSingle(false, 129, 0x800002));
  EXPECT_EQ(AccumulatorSingle(in_), MakeSingle(false, 130, 0xC00003));
}

// A sum whose fraction carries out of the top loses the bit shifted out, and the bits that were
// below the old lowest place round the shifted fraction as if they lay below the new one.
TEST_F(ArithmeticPropertyTest, SingleSumsThatCarryLoseTheBitShiftedOut) {
  struct Case {
    SingleBits left, right;
    bool subtract;
    SingleBits result;  // exact rounding would give its neighbour
  };
  const Case cases[] = {
      // 1 + root three lies halfway: the even neighbour would be ...EC.
      {kSingleOne, MakeSingle(false, 129, 0xDDB3D7), false, MakeSingle(false, 130, 0xAED9EB)},
      // FFFFFF + 200001.11: the sum 900000.011 rounds up on the guard bits 11.
      {MakeSingle(false, 129, 0xFFFFFF), MakeSingle(false, 127, 0x800007), false,
       MakeSingle(false, 130, 0x900001)},
      // FFFFFE + 200001.01: the sum 8FFFFF.101 is cut to 8FFFFF, the guard bits 01 counting as
      // a quarter. Negative operands, and a difference of operands of unlike signs, alike.
      {MakeSingle(true, 129, 0xFFFFFE), MakeSingle(false, 127, 0x800005), true,
       MakeSingle(true, 130, 0x8FFFFF)},
      {MakeSingle(true, 129, 0xFFFFFE), MakeSingle(true, 127, 0x800005), false,
       MakeSingle(true, 130, 0x8FFFFF)},
  };
  for (const Case& c : cases) {
    SetAccumulatorSingle(in_, c.right);
    if (c.subtract) {
      SubtractSingle(in_, c.left);
    } else {
      AddSingle(in_, c.left);
    }
    EXPECT_EQ(AccumulatorSingle(in_), c.result) << std::hex << c.left << " " << c.right;
  }
}

// A difference rounds on its exact bits, also after a normalising shift: 1 - 4000.81 (in units
// of the lowest place of 1) is 7FBFFF.7F, which after the shift rounds up to FF7FFF.
TEST_F(ArithmeticPropertyTest, SingleDifferencesRoundOnTheirExactBits) {
  SetAccumulatorSingle(in_, MakeSingle(false, 129 - 9, 0x800102));
  SubtractSingle(in_, kSingleOne);
  EXPECT_EQ(AccumulatorSingle(in_), MakeSingle(false, 128, 0xFF7FFF));
}

// Operands 25 or more binary places apart: the larger comes back unchanged, even when
// subtracting almost 2^-24 from 1, whose nearest single would be 1 - 2^-24.
TEST_F(ArithmeticPropertyTest, SingleSumsOfFarOperandsKeepTheLarger) {
  SetAccumulatorSingle(in_, MakeSingle(true, 104, 0xFFFFFF));
  AddSingle(in_, kSingleOne);
  EXPECT_EQ(AccumulatorSingle(in_), kSingleOne);
  SetAccumulatorSingle(in_, MakeSingle(true, 105, 0x800000));
  AddSingle(in_, kSingleOne);
  EXPECT_EQ(AccumulatorSingle(in_), MakeSingle(false, 128, 0xFFFFFF));
}

}  // namespace
}  // namespace okb::number_test
