#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// The single addition as the machine performs it, on four byte registers: the guard byte in
// byte 0 below the three fraction bytes. Used as the reference for AddSingle and
// SubtractSingle.
class ByteRegisterSum {
 public:
  SingleBits Add(SingleBits left, SingleBits right) {
    int el = left >> 24, er = right >> 24;
    if (el == 0) return right;
    if (er == 0) return left;
    SingleBits larger = el >= er ? left : right, smaller = el >= er ? right : left;
    if (el < er) std::swap(el, er);
    if (el - er >= 25) return larger;
    Load(a_, larger);
    Load(b_, smaller);
    for (int places = el - er; places > 0;) {
      if (places >= 8) {
        ShiftByte(b_);
        places -= 8;
      } else {
        ShiftBit(b_);
        --places;
      }
    }
    bool negative = larger & 0x800000;
    int exponent = el;
    if (negative == ((smaller & 0x800000) != 0)) {
      if (AddInto(a_, b_)) {
        RotateRight(a_, true);
        ++exponent;
      }
    } else if (SubtractFrom(a_, b_)) {
      Negate(a_);
      negative = !negative;
    }
    while (exponent > 0 && !(a_[3] & 0x80)) {
      if ((a_[0] | a_[1] | a_[2] | a_[3]) == 0) return 0;
      if (a_[3] == 0) {
        a_[3] = a_[2], a_[2] = a_[1], a_[1] = a_[0], a_[0] = 0;
        exponent -= 8;
      } else {
        RotateLeft(a_);
        --exponent;
      }
    }
    if (exponent <= 0) return 0;
    a_[0] &= 0xE0;
    bool tie = a_[0] == 0x80;
    if (a_[0] & 0x80) {
      if (++a_[1] == 0 && ++a_[2] == 0 && ++a_[3] == 0) {
        a_[3] = 0x80;
        ++exponent;
      }
      if (tie) a_[1] &= 0xFE;
    }
    return static_cast<SingleBits>(exponent) << 24 | (negative ? 0x800000u : 0) |
           (a_[3] & 0x7Fu) << 16 | a_[2] << 8 | a_[1];
  }

 private:
  using Bytes = uint8_t[4];
  Bytes a_, b_;

  static void Load(Bytes r, SingleBits bits) {
    r[0] = 0, r[1] = bits & 0xFF, r[2] = (bits >> 8) & 0xFF, r[3] = ((bits >> 16) & 0xFF) | 0x80;
  }
  static void ShiftByte(Bytes r) {
    bool dropped = r[0] != 0;
    r[0] = r[1], r[1] = r[2], r[2] = r[3], r[3] = 0;
    if (dropped || (r[0] & 0x1F)) r[0] |= 0x20;
  }
  static void ShiftBit(Bytes r) {
    RotateRight(r, false);
    if (r[0] & 0x10) r[0] |= 0x20;
  }
  static void RotateRight(Bytes r, bool carry) {
    for (int i = 3; i >= 0; --i) {
      bool out = r[i] & 1;
      r[i] = static_cast<uint8_t>(r[i] >> 1 | (carry ? 0x80 : 0));
      carry = out;
    }
  }
  static void RotateLeft(Bytes r) {
    bool carry = false;
    for (int i = 0; i < 4; ++i) {
      bool out = r[i] & 0x80;
      r[i] = static_cast<uint8_t>(r[i] << 1 | (carry ? 1 : 0));
      carry = out;
    }
  }
  static bool AddInto(Bytes r, const Bytes x) {
    int carry = 0;
    for (int i = 0; i < 4; ++i) {
      int sum = r[i] + x[i] + carry;
      r[i] = static_cast<uint8_t>(sum);
      carry = sum >> 8;
    }
    return carry;
  }
  static bool SubtractFrom(Bytes r, const Bytes x) {
    int borrow = 0;
    for (int i = 0; i < 4; ++i) {
      int difference = r[i] - x[i] - borrow;
      r[i] = static_cast<uint8_t>(difference);
      borrow = difference < 0;
    }
    return borrow;
  }
  static void Negate(Bytes r) {
    Bytes zero = {0, 0, 0, 0};
    SubtractFrom(zero, r);
    std::memcpy(r, zero, 4);
  }
};

// Operand pairs for the single sums: every exponent difference from 0 to 26 in turn, with
// fractions chosen so that like-signed sums carry out of the top, the bits shifted out of the
// smaller operand lie exactly halfway, or the operands nearly cancel.
struct SumOperands {
  SingleBits left, right;
  bool subtract;
};
SumOperands NextSumOperands(RandomOperands& r, int i) {
  int places = i % 27;
  uint32_t fa = static_cast<uint32_t>(r.Fraction(24)), fb = static_cast<uint32_t>(r.Fraction(24));
  bool na = r.Sign(), nb = r.Sign(), subtract = r.Sign();
  switch (r.Below(4)) {
    case 0:  // a carry: the larger fraction close to the top, the signs alike
      fa |= 0xFFFFFF << std::max(0, 24 - places - 2) & 0xFFFFFF;
      nb = na != subtract;
      break;
    case 1:  // the bits shifted out are exactly one half of the lowest place
      if (places > 0 && places < 25) fb = (fb & ~((1u << places) - 1)) | (1u << (places - 1));
      break;
    case 2:  // near cancellation
      fb = (fa >> std::min(places, 23)) ^ static_cast<uint32_t>(r.Below(1 << r.Below(12)));
      fb |= 0x800000;
      break;
    default:
      break;
  }
  int ea = r.Exponent(), eb = ea - places;
  SingleBits larger = MakeSingle(na, ea, fa), smaller = MakeSingle(nb, eb, fb);
  if (r.Sign()) return {smaller, larger, subtract};
  return {larger, smaller, subtract};
}

TEST_F(ArithmeticPropertyTest, SingleSumsAndDifferencesFollowTheByteRegisterSteps) {
  RandomOperands r;
  ByteRegisterSum model;
  for (int i = 0; i < kPairs; ++i) {
    SumOperands o = NextSumOperands(r, i);
    SetAccumulatorSingle(in_, o.right);
    if (o.subtract) {
      SubtractSingle(in_, o.left);
    } else {
      AddSingle(in_, o.left);
    }
    SingleBits expected = model.Add(o.left, o.right ^ (o.subtract ? 0x800000u : 0));
    ASSERT_EQ(AccumulatorSingle(in_), expected)
        << std::hex << o.left << (o.subtract ? " - " : " + ") << o.right;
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

// A sum whose fraction carries out of the top shifts right through the guard byte: the bit
// leaving the fraction becomes the rounding bit. The sticky bit moves down to bit 4 there, which
// a single does not keep.
TEST_F(ArithmeticPropertyTest, SingleSumsThatCarryShiftThroughTheGuardByte) {
  struct Case {
    SingleBits left, right;
    bool subtract;
    SingleBits result;
  };
  const Case cases[] = {
      // 8388609 + 8388610 = 16777219 lies halfway and goes to the even 16777220.
      {MakeSingle(false, 152, 0x800001), MakeSingle(false, 152, 0x800002), false,
       MakeSingle(false, 153, 0x800002)},
      // 1 + root three lies halfway: the even neighbour.
      {kSingleOne, MakeSingle(false, 129, 0xDDB3D7), false, MakeSingle(false, 130, 0xAED9EC)},
      // Stored bytes 42 4E D7 5E plus DB 0F B7 5C give 1C 89 82 5F.
      {0x5ED74E42, 0x5CB70FDB, false, 0x5F82891C},
      // FFFFFE + 200001.01 = 11FFFFF.01: shifted, 8FFFFF.A rounds up; negative operands, and a
      // difference of operands of unlike signs, alike.
      {MakeSingle(true, 129, 0xFFFFFE), MakeSingle(false, 127, 0x800005), true,
       MakeSingle(true, 130, 0x900000)},
      {MakeSingle(true, 129, 0xFFFFFE), MakeSingle(true, 127, 0x800005), false,
       MakeSingle(true, 130, 0x900000)},
      // F00001 + 100000.001: the guard holds only the sticky bit, which the carry moves out of
      // reach, so 800000.1 plus a little is taken as a tie and goes to the even 800000.
      {MakeSingle(false, 129, 0xF00001), MakeSingle(false, 126, 0x800001), false,
       MakeSingle(false, 130, 0x800000)},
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

// A difference rounds on the guard byte left by the alignment, whose sticky bit stands for all
// the bits below it: 1 - 4000.81 (in units of the lowest place of 1) leaves 7FBFFF.4F, which
// after the normalising shift is FF7FFE.9E, kept as the tie FF7FFE.80. Likewise 16777216 -
// 1.1875 is 16777214, not the nearer 16777215.
TEST_F(ArithmeticPropertyTest, SingleDifferencesRoundOnTheGuardByte) {
  SetAccumulatorSingle(in_, MakeSingle(false, 129 - 9, 0x800102));
  SubtractSingle(in_, kSingleOne);
  EXPECT_EQ(AccumulatorSingle(in_), MakeSingle(false, 128, 0xFF7FFE));
  SetAccumulatorSingle(in_, MakeSingle(false, 129, 0x980000));
  SubtractSingle(in_, MakeSingle(false, 153, 0x800000));
  EXPECT_EQ(AccumulatorSingle(in_), MakeSingle(false, 152, 0xFFFFFE));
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
