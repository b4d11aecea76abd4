#include "number/number_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/errors.h"
#include "number/arithmetic.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/overflow_report.h"
#include "number_test_support.h"

namespace okb::number_test {
namespace {

using NumberTextTest = NumberTest;

TEST_F(NumberTextTest, FreeFormatExamples) {
  struct Case {
    const char* input;
    const char* text;
  };
  const Case cases[] = {
      {"0", " 0"},
      {"0#", " 0"},
      {"-32768", "-32768"},
      {"32767", " 32767"},
      {"123", " 123"},
      {"-5", "-5"},
      {".5", " .5"},
      {"-2.5", "-2.5"},
      {"1234567", " 1234567"},
      {"12345678!", " 1.234568E+07"},
      {"1E7", " 1E+07"},
      {"1E-7", " .0000001"},
      {"1.5E-7", " 1.5E-07"},
      {"1E-8", " 1E-08"},
      {"1.5E-8", " 1.5E-08"},
      {"1E38", " 9.999999E+37"},
      {"3.14159265!", " 3.141593"},
      {"100!", " 100"},
      {"1E30", " 1E+30"},
      {"1D15", " 1000000000000000"},
      {"1D16", " 1D+16"},
      {"1D-16", " .0000000000000001"},
      {"1.5D-16", " 1.5D-16"},
      {"123456789012345678#", " 1.234567890123457D+17"},
  };
  for (const Case& c : cases) EXPECT_EQ(Reprint(c.input), c.text) << c.input;
}

// How a scan ended: the result's type letter and text, and the characters it used.
struct ScanCase {
  const char* input;
  const char* result;
  int used;
};

TEST_F(ArithmeticTest, ScannerTypesAndStops) {
  const ScanCase cases[] = {
      {"123", "% 123", 3},
      {"32767", "% 32767", 5},
      {"32768", "! 32768", 5},
      {"-32768", "%-32768", 6},
      {"-32769", "!-32769", 6},
      {"1.5", "! 1.5", 3},
      {"1234567", "! 1234567", 7},
      {"12345678", "# 12345678", 8},
      {"1234567.8", "# 1234567.8", 9},
      {"12345.67", "! 12345.67", 8},
      {"1.5#", "# 1.5", 4},
      {"12345678!", "! 1.234568E+07", 9},
      {"1D3", "# 1000", 3},
      {"1E3", "! 1000", 3},
      {"1e+3", "! 1000", 4},
      {"2.5E-1", "! .25", 6},
      {"123456789E2", "# 12345678900", 11},
      {"12%", "% 12", 3},
      {"1.5%", "! 1.5", 4},
      {"32768%", "! 32768", 6},
      {"1.2.3", "! 1.2", 3},
      {"1ELSE", "% 1", 1},
      {"1EQV", "% 1", 1},
      {"1 2 3", "% 123", 5},
      {"1 E5", "! 100000", 4},
      {"1E", "! 1", 2},
      {"1E+", "! 1", 3},
      {"+7", "% 7", 2},
      {"5 :", "% 5", 2},
      {"1E-40", "! 0", 5},
      {"12E-39", "! 1.2E-38", 6},
      {"1.23E-99999", "! 0", 11},
      {".1", "! .1", 2},
      {".1#", "# .1", 3},
      {"0.1D0", "# .1", 5},
      {"1E5#", "# 100000", 4},
      {"&HFFFF", "%-1", 6},
      {"&H8000", "%-32768", 6},
      {"&h1f", "% 31", 4},
      {"&O177777", "%-1", 8},
      {"&H 10", "% 0", 2},
      {"&O 17", "% 15", 5},
      {"&777", "% 511", 4},
      {"&", "% 0", 1},
  };
  for (const ScanCase& c : cases) {
    int used = Scan(c.input);
    EXPECT_EQ(Result(), c.result) << c.input;
    EXPECT_EQ(used, c.used) << c.input;
    EXPECT_EQ(in_.mem[fv::ScanOverflowSeen], 1) << c.input;
    EXPECT_EQ(in_.mem[fv::OverflowNoticeState], 0) << c.input;
  }
}

TEST_F(ArithmeticTest, DoubleScannerAsForVal) {
  const ScanCase cases[] = {
      {"123", "# 123", 3}, {"1.5!", "! 1.5", 4},
      {"&H1F", "% 31", 4}, {"-2.5", "#-2.5", 4},
      {"0.1", "# .1", 3},  {"123456789012345678", "# 1.234567890123457D+17", 18},
  };
  for (const ScanCase& c : cases) {
    int used = Scan(c.input, /*inDouble=*/true);
    EXPECT_EQ(Result(), c.result) << c.input;
    EXPECT_EQ(used, c.used) << c.input;
  }
}

TEST_F(ArithmeticTest, ScannerOverflowShowsTheNotice) {
  std::string notice = Output([&] { Scan("1E39"); });
  EXPECT_EQ(notice, "Overflow\n");
  EXPECT_EQ(Result(), "! 1.701412E+38");
  EXPECT_EQ(in_.mem[fv::ScanOverflowSeen], 2);
  EXPECT_EQ(in_.mem[fv::OverflowNoticeState], 0);
  notice = Output([&] { Scan("-9D99"); });
  EXPECT_EQ(notice, "Overflow\n");
  EXPECT_EQ(Result(), "#-1.701411834604692D+38");
  notice = Output([&] { Scan("18E37"); });
  EXPECT_EQ(notice, "Overflow\n");
  EXPECT_EQ(Result(), "! 1.701412E+38");
}

TEST_F(ArithmeticTest, BadAmpersandConstants) {
  struct Case {
    const char* input;
    uint8_t error;
  };
  const Case cases[] = {{"&H10000", kOverflow},
                        {"&O200000", kOverflow},
                        {"&8", kSyntaxError},
                        {"&O19", kSyntaxError}};
  for (const Case& c : cases) {
    try {
      Scan(c.input);
      ADD_FAILURE() << "no error for " << c.input;
    } catch (const BasicError& error) {
      EXPECT_EQ(error.number, c.error) << c.input;
    }
  }
  // While INPUT scans, they end the number and count as an overflow instead.
  in_.mem[fv::InputScanFlag] = 1;
  EXPECT_EQ(Output([&] { Scan("&H10000"); }), "Overflow\n");
  EXPECT_EQ(in_.mem[fv::ScanOverflowSeen], 2);
  EXPECT_EQ(Output([&] { Scan("&O19"); }), "");
  EXPECT_EQ(in_.mem[fv::ScanOverflowSeen], 2);
  EXPECT_EQ(Result(), "% 1");
}

// Seven digits do not tell every single apart, and the scaling for the text rounds to single
// after each step: a single's text can scan back to a neighbouring single, which then prints
// one digit higher. 8900967424 scaled by 10^-4 rounds to 890096.75, times ten is the tie
// 8900967.5, which rounds to the even 8900968; its text scans to 8900968448 (8900968000 rounds
// up to a multiple of 1024), which scales to 890096.875 and then 8900968.75, printing 8900969;
// and that text scans to a single printing the same.
TEST_F(NumberTextTest, SingleTextsDriftAsTheirScalingRounds) {
  struct Case {
    const char* input;
    const char* text;
  };
  const Case cases[] = {
      {"8900967424!", " 8.900968E+09"},  {"8.900968E+09", " 8.900969E+09"},
      {"8.900969E+09", " 8.900969E+09"}, {"8900968448!", " 8.900969E+09"},
      {"16777215!", " 1.677722E+07"},    {"1.677722E+07", " 1.677722E+07"},
      {"16777216!", " 1.677722E+07"},    {".1", " .1"},
      {"9999999!", " 9999999"},          {"99999999!", " 1E+08"},
  };
  for (const Case& c : cases) EXPECT_EQ(Reprint(c.input), c.text) << c.input;

  // Singles whose text differs in the last digit from their exact value rounded to seven
  // digits, because of the rounding to single after each scaling step (the exact value after
  // each).
  struct BitsCase {
    SingleBits bits;
    const char* text;
  };
  const BitsCase singles[] = {
      {0x8D0A8D61, " 4433.673"},      // 4433.67236328125
      {0x943E5C7F, " 779720"},        // 779719.9375
      {0x7D317E4C, " 8.666668E-02"},  // 0.0866666734218597412109375
      {0x86601EF3, " 56.03023"},      // 56.030223846435546875
      {0x830C3A87, " 4.382145"},      // 4.382144451141357421875
      {0x75352261, " 3.454863E-04"},  // 0.00034548624535091221332550048828125
      {0xA153FD4C, " 7.113186E+09"},  // 7113185280
      {0xAE16136D, " 4.125255E+13"},  // 41252544315392
      {0xC17B9A7A, " 3.625988E+19"},  // 36259874780703883264
      {0x6F734C7C, " 7.250869E-06"},  // 0.000007250868293340317904949188232421875
  };
  for (const BitsCase& c : singles) {
    SetAccumulatorSingle(in_, c.bits);
    EXPECT_EQ(Text(), c.text) << std::hex << c.bits;
  }
}

// Every written form of one value scans to the same double, bit for bit: the digits are taken
// whole and one division by an exact power of ten rounds them once.
TEST_F(ArithmeticTest, EveryFormOfADoubleScansAlike) {
  const std::vector<std::vector<const char*>> forms = {
      {"5D-3", ".005#", "0.005D0", "50D-4", ".5D-2", "5000000D-9"},
      {"1D-1", ".1#", "0.1D0", "100D-3"},
      {"123.456#", "123456D-3", ".123456D3", "1.23456D2"},
      {"7D22", "70000000000000000000000#", ".7D23"},
  };
  for (const std::vector<const char*>& same : forms) {
    Scan(same[0]);
    const DoubleBits first = AccumulatorDouble(in_);
    for (const char* text : same) {
      Scan(text);
      EXPECT_EQ(AccumulatorType(in_), kDoubleType) << text;
      EXPECT_EQ(AccumulatorDouble(in_), first) << text << " and " << same[0];
    }
  }
}

TEST_F(NumberTextTest, EveryIntegerRoundTrips) {
  for (int value = -32768; value <= 32767; ++value) {
    SetAccumulatorInteger(in_, static_cast<int16_t>(value));
    std::string text = Text();
    // The sign position holds the minus sign; the scanner takes the text after a blank.
    Scan(text[0] == ' ' ? text.substr(1) : text);
    ASSERT_EQ(AccumulatorType(in_), kIntegerType) << text;
    ASSERT_EQ(AccumulatorInteger(in_), value) << text;
  }
}

TEST_F(NumberTextTest, UnsignedHexAndOctalText) {
  struct Case {
    uint16_t value;
    const char* unsignedText;
    const char* hex;
    const char* octal;
  };
  const Case cases[] = {
      {0, " 0", "0", "0"},
      {8, " 8", "8", "10"},
      {255, " 255", "FF", "377"},
      {0x8000, " 32768", "8000", "100000"},
      {0xFFFF, " 65535", "FFFF", "177777"},
      {65529, " 65529", "FFF9", "177771"},
  };
  for (const Case& c : cases) {
    auto text = [&](uint16_t address) {
      return std::string(reinterpret_cast<char*>(in_.mem.At(address)));
    };
    EXPECT_EQ(text(UnsignedToText(in_, c.value)), c.unsignedText);
    EXPECT_EQ(text(HexText(in_, c.value)), c.hex);
    EXPECT_EQ(text(OctalText(in_, c.value)), c.octal);
  }
}

TEST_F(ArithmeticTest, NumberToTextKeepsTheAccumulator) {
  Scan("-1.5E-7");
  SingleBits before = AccumulatorSingle(in_);
  EXPECT_EQ(Text(), "-1.5E-07");
  EXPECT_EQ(AccumulatorSingle(in_), before);
  EXPECT_EQ(AccumulatorType(in_), kSingleType);
}

TEST_F(ArithmeticTest, ScaleByPowerOfTenLimits) {
  Scan("1.5");
  ScaleByPowerOfTen(in_, -76);
  EXPECT_EQ(Result(), "! 0");
  Scan("4");
  ScaleByPowerOfTen(in_, -39);
  EXPECT_EQ(Result(), "! 4E-39");
  Scan("0!");
  ScaleByPowerOfTen(in_, 500);
  EXPECT_EQ(Result(), "! 0");
  Scan("2#");
  ScaleByPowerOfTen(in_, 20);
  EXPECT_EQ(Result(), "# 2D+20");
}

// Every fixed variable (the accumulator's eight bytes and type, the division's operand, the
// notices) as the general scaling leaves them, for the whole singles nearest the powers of two
// and of ten and a stride through the rest, at every count of places.
TEST_F(ArithmeticTest, WholeSinglesScaledDownMatchTheGeneralScaling) {
  std::vector<uint32_t> wholes;
  for (uint32_t power = 1; power < 10000000; power *= 2) {
    for (uint32_t near = power > 3 ? power - 3 : 1; near <= power + 3; ++near)
      wholes.push_back(near);
  }
  for (uint32_t power = 10; power <= 10000000; power *= 10) {
    for (uint32_t near = power - 3; near <= power + 3 && near < 10000000; ++near) {
      wholes.push_back(near);
      wholes.push_back(near * 5 / 10 + 1);
    }
  }
  for (uint32_t whole = 1; whole < 10000000; whole += 4999) wholes.push_back(whole);
  std::vector<uint8_t> general(fv::kFixedVariablesEnd), worked(fv::kFixedVariablesEnd);
  for (int places = 1; places <= 7; ++places) {
    for (uint32_t whole : wholes) {
      SetAccumulatorSingle(in_, float_core::SingleFromInteger(static_cast<int32_t>(whole)));
      ScaleByPowerOfTen(in_, -places);
      std::memcpy(general.data(), in_.mem.At(0), general.size());
      SetAccumulatorInteger(in_, 7);
      ScaleWholeSingleDown(in_, whole, places);
      std::memcpy(worked.data(), in_.mem.At(0), worked.size());
      ASSERT_EQ(general, worked) << whole << " at " << places << " places";
    }
  }
}

// Whole singles below 10^7 and halves above whole numbers below 10^6, both signs, written as
// the same values held as doubles are (their digits are exact either way), the accumulator and
// every other fixed variable left as they were.
TEST_F(ArithmeticTest, SmallWholeAndHalfSinglesAsTheirDoubles) {
  std::vector<int32_t> wholes;
  for (int32_t power = 1; power <= 10000000; power *= 10) {
    for (int32_t near = power - 2; near <= power + 2; ++near) {
      if (near > 0) wholes.push_back(near);
    }
  }
  for (int32_t power = 1; power <= (1 << 24); power *= 2) wholes.push_back(power);
  for (int32_t whole = 0; whole < 10000000; whole += 997) wholes.push_back(whole);
  std::vector<uint8_t> before(fv::kFixedVariablesEnd), after(fv::kFixedVariablesEnd);
  for (int32_t whole : wholes) {
    for (int twice = 0; twice < 2; ++twice) {
      for (int sign : {1, -1}) {
        if ((whole == 0 && twice == 0) || whole >= (twice ? 1000000 : 10000000)) continue;
        // A half: the odd number 2 * whole + 1 with its exponent one lower.
        SingleBits bits = float_core::SingleFromInteger(sign * (whole * (1 + twice) + twice)) -
                          (static_cast<SingleBits>(twice) << 24);
        SetAccumulatorSingle(in_, bits);
        std::memcpy(before.data(), in_.mem.At(0), before.size());
        std::string single = Text();
        std::memcpy(after.data(), in_.mem.At(0), after.size());
        std::memset(before.data() + fv::NumberTextBuffer, 0, fv::kNumberTextBufferSize);
        std::memset(after.data() + fv::NumberTextBuffer, 0, fv::kNumberTextBufferSize);
        ASSERT_EQ(before, after) << single;
        SetAccumulatorDouble(in_, SingleAsDouble(bits));
        ASSERT_EQ(single, Text()) << whole << " " << twice;
      }
    }
  }
}

}  // namespace
}  // namespace okb::number_test
