/*
 * Drives PRINT USING end to end and compares its exact text with tables. A statement's text is
 * crunched, run by PrintUsing and captured from standard output, with any error number appended,
 * so partial output and failure are checked in one string. A second path calls FormatUsingNumber
 * directly and uses the double result as the reference for integers and singles. The tests share
 * the interpreter in_, so temporaries left by a failed statement have to be reset before the next
 * one runs.
 */
#include "console/print_using.h"

#include <string>

#include "math_test_support.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/math_variables.h"
#include "number/print_using.h"

namespace okb::math_test {
namespace {

class PrintUsingTest : public MathTest {
 protected:
  // Runs PRINT USING on the rest of the statement; returns what it printed (lines end with a
  // bare line feed on redirected output), followed by " error N" when it failed.
  std::string Using(const std::string& rest) {
    ResetTemporaries(in_);  // as the stack reset after an error does
    ::testing::internal::CaptureStdout();
    // Stays empty on success, so a table row without a suffix also asserts that no error was
    // raised.
    std::string failure;
    try {
      Crunch(rest);
      PrintUsing(in_);
      // A normal return must leave the text pointer at the end of the statement. No table row
      // expects " leftover", so an operand that was not consumed makes its row fail.
      if (!IsEndOfStatement(CurrentChar(in_))) failure = " leftover";
    } catch (const BasicError& error) {
      failure = " error " + std::to_string(error.number);
    }
    // Flushing comes after the try block so that text printed before an error is captured too:
    // "ABC";1 prints ABC and then fails, which gives "ABC error 5".
    in_.machine.FlushStdout();
    return ::testing::internal::GetCapturedStdout() + failure;
  }
};

TEST_F(PrintUsingTest, FieldTable) {
  struct Case {
    const char* format;
    const char* value;
    const char* printed;
  };
  // A value wider than its field is printed in full behind a percent sign, as 12345 in ### shows.
  // In **$#,###.## the value -1234.56 needs ten characters with its sign, dollar and comma, so one
  // star fills the eleventh.
  const Case cases[] = {
      {"###", "5", "  5"},
      {"###", "-5", " -5"},
      {"+###", "5", "  +5"},
      {"###-", "-5", "  5-"},
      {"###-", "5", "  5 "},
      {"###+", "-5", "  5-"},
      {"###+", "5", "  5+"},
      {"**###", "5", "****5"},
      {"$$###", "5", "   $5"},
      {"**$##", "5", "***$5"},
      {"**$#,###.##", "-1234.56", "*-$1,234.56"},
      {"##,###.##", "12345.67", "12,345.67"},
      {"###,###", "1234", "  1,234"},
      {"##.##", "-0.5", "-0.50"},
      {"#.#", "0.25", "0.3"},
      {"#.##", "0.125", "0.13"},
      {"###", "12345", "%12345"},
      {"$$##", "-123", "%-$123"},
      {"##.##^^^^", "1234", " 1.23E+03"},
      {"##.##^^^^", "-1234", "-1.23E+03"},
      {"##.##^^^^-", "-1234", "12.34E+02-"},
      {"###.##^^^^", "0.5", " 50.00E-02"},
      {"#.##^^^^", "-1/3#", "-.33D+00"},
      {"##.##^^^^", "0", " 0.00E+00"},
      {"##########", "1234567890!", "1234568000"},
      {"#.########", "1/3", "0.33333340"},
      {"!", "\"ABC\"", "A"},
      {"&", "\"ABC\"", "ABC"},
      {"_##", "5", "#5"},
      {"##.#", "-0.04", "-0.0"},
      {"#.#", "-0.04", "-.0"},
      {"+#", "-5", "-5"},
      {"##-", "12", "12 "},
      {"!", "\"\"", " "},
      {"\\  \\", "\"ABCDEF\"", "ABCD"},
      {"\\  \\", "\"A\"", "A   "},
      {"\\\\", "\"XYZ\"", "XY"},
      {"###", "1E20", "% 1E+20"},
      {"###", "-1D20", "%-1D+20"},
      {"#.#", "0.35", "0.4"},
      {"###", "2.5", "  3"},
      {"###", "-2.5", " -3"},
      {"#.##", "0.5", "0.50"},
      {".##", "0.5", ".50"},
      {"#.##", "-0.005", "-.01"},
      {"##.##", "99.999", "%100.00"},
      {"#.##^^^^", "1E-10", "0.10E-09"},
      {"#.####^^^^", "1/3#", "0.3333D+00"},
      {"#####.", "12.5", "   13."},
      {"##", "-32768", "%-32768"},
      {"#,###,###", "1234567", "1,234,567"},
      {"##.###", "1/3#", " 0.333"},
      {"#.###############", "2/3#", "0.666666666666667"},
      {"$$#.##", "0", " $0.00"},
      {"**#.##", "-1", "*-1.00"},
      {"+.##^^^^", "5", "+.50E+01"},
      {"#", "-0.3", "%-0"},
      {"##", "-0.3", "-0"},
      {"##", "0.3", " 0"},
  };
  for (const Case& c : cases) {
    // The closing semicolon suppresses the line feed, so the expected strings hold nothing but the
    // field itself.
    std::string statement = std::string("\"") + c.format + "\";" + c.value + ";";
    EXPECT_EQ(Using(statement), c.printed) << statement;
  }
}

TEST_F(PrintUsingTest, Statement) {
  struct Case {
    const char* rest;
    const char* printed;
  };
  // The format starts over while values remain, so "A# B" with 1 and 2 gives "A1 BA2 B". When the
  // values run out, printing stops at the next field: "A##B##C" with 1 gives "A 1B". A format
  // without a field fails only if a value follows. 24 number signs are accepted and 25 are error
  // 5.
  const Case cases[] = {
      {"\"A# B\";1;2", "A1 BA2 B\n"},
      {"\"A##B##C\";1", "A 1B\n"},
      {"\"A##B##C\";1,", "A 1B"},
      {"\"ABC\";1", "ABC error 5"},
      {"\"ABC\";", "ABC"},
      {"\"\";1", " error 5"},
      {"5;1", " error 13"},
      {"\"##\"", " error 2"},
      {"\"##\";1 A", " 1 error 2"},
      {"\"!\";5", " error 13"},
      {"\"##\";\"A\"", " error 13"},
      {"\"########################\";1", "                       1\n"},
      {"\"#########################\";1", " error 5"},
      {"\"##.##\";1,2;3", " 1.00 2.00 3.00\n"},
      {"\"+\";1", "+ error 5"},
      {"\"X+\";1", "X+ error 5"},
      {"\"$\";1", "$ error 5"},
      {"\"\\ \";1", "\\  error 5"},
      {"\"_\";1", "_ error 5"},
      {"\"^^^#^^^^\";1", "^^^1E+00\n"},
      {"\"#^^^\";1", "1^^^\n"},
      {"\"& and &\";\"A\";\"B\"", "A and B\n"},
      {"\"(!)\";\"xy\";\"z\"", "(x)(z)\n"},
      {"\"**\";7", "*7\n"},
      {"\"$$\";-7", "%-$7\n"},
      {"\".#\";.26", ".3\n"},
      {"\"#.\";1", "1.\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Using(c.rest), c.printed) << c.rest;
}

// Whole numbers below 2^23 held as integers or singles are worked out without the scaling and
// the tenth multiplications: each field must be the one the same value gets as a double, which
// takes them.
TEST_F(PrintUsingTest, SmallWholeNumbersGetTheFieldsOfTheSameDoubles) {
  // Loads the same value in the requested type and returns the formatted field. The double is made
  // from the single, which loses nothing because a magnitude up to 2^23 fits the 24-bit mantissa.
  auto field = [&](uint8_t type, int value, uint8_t digitsAfter) {
    if (type == kIntegerType) {
      SetAccumulatorInteger(in_, static_cast<int16_t>(value));
    } else if (type == kSingleType) {
      SetAccumulatorSingle(in_, float_core::SingleFromInteger(value));
    } else {
      SetAccumulatorDouble(in_, SingleAsDouble(float_core::SingleFromInteger(value)));
    }
    uint16_t text = FormatUsingNumber(in_, using_flag::kCommas, 10, digitsAfter);
    // FormatUsingNumber returns an address in emulated memory; the text there is read up to its
    // zero byte.
    return std::string(reinterpret_cast<const char*>(in_.mem.At(text)));
  };
  // The stride keeps the run short yet dense near zero: steps of 331 from -8388608 to -39795, of 7
  // to -1995, of 1 to 2000, then wider again up to 8388485.
  for (int value = -(1 << 23); value <= 1 << 23; value += value > -2000 && value < 2000     ? 1
                                                          : value > -40000 && value < 40000 ? 7
                                                                                            : 331) {
    for (uint8_t digitsAfter = 0; digitsAfter <= 9; ++digitsAfter) {
      std::string asDouble = field(kDoubleType, value, digitsAfter);
      ASSERT_EQ(field(kSingleType, value, digitsAfter), asDouble) << value << " " << +digitsAfter;
      // Beyond the 16-bit range the cast in field would wrap and format another number, so
      // integers are compared only inside it.
      if (value >= -32768 && value <= 32767) {
        ASSERT_EQ(field(kIntegerType, value, digitsAfter), asDouble)
            << value << " " << +digitsAfter;
      }
    }
  }
}

// Concatenation makes a temporary string, first as the format and then as the value. Both must be
// released by the time the statement ends, or the count of live temporaries would not return to
// zero.
TEST_F(PrintUsingTest, FormatTemporaryIsReleased) {
  EXPECT_EQ(Using("\"#\"+\"#\";12"), "12\n");
  EXPECT_EQ(LiveTemporaries(), 0);
  EXPECT_EQ(Using("\"&\";\"A\"+\"B\""), "AB\n");
  EXPECT_EQ(LiveTemporaries(), 0);
}

}  // namespace
}  // namespace okb::math_test
