/*
 * Checks arithmetic, conversions, comparisons and stored layouts against fixed expected values. In
 * most tests number texts are scanned into the accumulator, a routine runs on it, and the result
 * is compared as text, where a leading %, ! or # marks integer, single or double. A left operand
 * lies in memory and the right one in the accumulator, so the left one has to be stored before the
 * next scan. Overflow and division by zero print a notice and leave the largest value, or throw
 * BasicError once an error trap line is set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "number/conversions.h"
#include "number/double_arithmetic.h"
#include "number/float_core.h"
#include "number/overflow_report.h"
#include "number/single_arithmetic.h"
#include "number_test_support.h"

namespace okb::number_test {
namespace {

using Op = ArithmeticOp;

// The type code is also the length of the value in bytes, so it gives the end of the range: 2 for
// integers, 4 for singles and 8 for doubles.
std::vector<uint8_t> Bytes(Interp& in) {
  uint8_t type = AccumulatorType(in);
  const uint8_t* start = in.mem.At(AccumulatorValueAddress(type));
  return std::vector<uint8_t>(start, start + type);
}

TEST_F(ArithmeticTest, StoredLayouts) {
  struct Case {
    const char* text;
    std::vector<uint8_t> bytes;
  };
  // The lowest byte comes first and the exponent last. 10 is 0.625 * 2^4, so its exponent byte is
  // 0x84; its fraction 0xA00000 has the top bit replaced by the sign, which leaves 0x20. -32768
  // still fits an integer, while 32768 is scanned as a single.
  const Case cases[] = {
      {"1!", {0x00, 0x00, 0x00, 0x81}},
      {".5", {0x00, 0x00, 0x00, 0x80}},
      {"10!", {0x00, 0x00, 0x20, 0x84}},
      {"-1!", {0x00, 0x00, 0x80, 0x81}},
      {"32768", {0x00, 0x00, 0x00, 0x90}},
      {"-32769", {0x00, 0x01, 0x80, 0x90}},
      {"1#", {0, 0, 0, 0, 0, 0, 0x00, 0x81}},
      {"-32768", {0x00, 0x80}},
      {"258", {0x02, 0x01}},
  };
  for (const Case& c : cases) {
    Scan(c.text);
    EXPECT_EQ(Bytes(in_), c.bytes) << c.text;
  }
  // Negating the single 32768 gives a single again, although -32768 would fit an integer.
  Scan("32768");
  NegateAccumulator(in_);
  EXPECT_EQ(Bytes(in_), std::vector<uint8_t>({0x00, 0x00, 0x80, 0x90}));
}

TEST_F(ArithmeticTest, LargestValuesPrint) {
  SetAccumulatorSingle(in_, kLargestSingle);
  EXPECT_EQ(Text(), " 1.701412E+38");
  SetAccumulatorSingle(in_, 0xFFFFFFFF);
  EXPECT_EQ(Text(), "-1.701412E+38");
  SetAccumulatorDouble(in_, kLargestDouble);
  EXPECT_EQ(Text(), " 1.701411834604692D+38");
  SetAccumulatorSingle(in_, 0x01000000);  // smallest positive single, 2^-128
  EXPECT_EQ(Text(), " 2.938736E-39");
}

TEST_F(ArithmeticTest, IntegerResultsAndPromotion) {
  const OperationCase cases[] = {
      {"32767", Op::kAdd, "1", "! 32768"},
      {"-32768", Op::kSubtract, "1", "!-32769"},
      {"-32768", Op::kAdd, "-32768", "!-65536"},
      {"200", Op::kMultiply, "200", "! 40000"},
      {"-256", Op::kMultiply, "128", "%-32768"},
      {"-1", Op::kSubtract, "-32768", "% 32767"},
      {"7", Op::kDivide, "2", "! 3.5"},
      {"1", Op::kDivide, "3", "! .3333334"},
      {"2", Op::kDivide, "3", "! .6666667"},
      {"7", Op::kIntegerDivide, "2", "% 3"},
      {"-7", Op::kIntegerDivide, "2", "%-3"},
      {"-32768", Op::kIntegerDivide, "-1", "! 32768"},
      {"-32768", Op::kIntegerDivide, "1", "%-32768"},
      {"-7", Op::kModulo, "2", "%-1"},
      {"7", Op::kModulo, "-2", "% 1"},
      {"3", Op::kModulo, "3", "% 0"},
      {"-32768", Op::kModulo, "-1", "% 0"},
      {"7.6!", Op::kIntegerDivide, "2.4!", "% 4"},
      {"-7.5#", Op::kModulo, "2#", "% 0"},
      {"1#", Op::kDivide, "3#", "# .3333333333333333"},
      {"2#", Op::kDivide, "3#", "# .6666666666666667"},
  };
  for (const OperationCase& c : cases) {
    Apply(c.left, c.op, c.right);
    EXPECT_EQ(Result(), c.result) << c.left << " op " << static_cast<int>(c.op) << " " << c.right;
  }
}

// 0 - -32768 would be 32768, but this one right operand has to give an integer, so it raises
// kOverflow where 32767 + 1 becomes a single.
TEST_F(ArithmeticTest, SubtractingIntegerMinus32768MustFit) {
  Scan("0");
  uint16_t left = StoreOperand();
  Scan("-32768");
  try {
    ApplyArithmetic(in_, Op::kSubtract, left);
    FAIL() << "no error";
  } catch (const BasicError& error) {
    EXPECT_EQ(error.number, kOverflow);
  }
}

TEST_F(ArithmeticTest, DivisionByZeroGivesLargestValueAndNotice) {
  const OperationCase cases[] = {
      {"5", Op::kIntegerDivide, "0", "! 1.701412E+38"},
      {"-5", Op::kIntegerDivide, "0", "!-1.701412E+38"},
      {"0", Op::kIntegerDivide, "0", "! 1.701412E+38"},
      {"5", Op::kModulo, "0", "! 1.701412E+38"},
      {"1", Op::kDivide, "0", "! 1.701412E+38"},
      {"-1", Op::kDivide, "0", "!-1.701412E+38"},
      {"0", Op::kDivide, "0", "! 1.701412E+38"},
      {"-1#", Op::kDivide, "0#", "#-1.701411834604692D+38"},
  };
  ExpectNoticeAndResults(cases, "Division by zero\n");
  ResetOverflowNotice(in_);
  // MOD looks for equal operands before it looks for a zero divisor, so 0 MOD 0 is 0 and prints
  // nothing.
  EXPECT_EQ(Output([&] { Apply("0", Op::kModulo, "0"); }), "");
  EXPECT_EQ(Result(), "% 0");
}

TEST_F(ArithmeticTest, OverflowGivesLargestValueAndNotice) {
  const OperationCase cases[] = {
      {"1.7E+38", Op::kMultiply, "10!", "! 1.701412E+38"},
      {"-1.7E+38", Op::kAdd, "-1.7E+38", "!-1.701412E+38"},
      {"-1.7D+38", Op::kAdd, "-1.7D+38", "#-1.701411834604692D+38"},
      {"1E20", Op::kDivide, "1E-20", "! 1.701412E+38"},
      {"-1D30", Op::kMultiply, "1D30", "#-1.701411834604692D+38"},
  };
  ExpectNoticeAndResults(cases, "Overflow\n");
}

TEST_F(ArithmeticTest, NoticeStateShowsOneNoticePerFunction) {
  const SingleBits big = 0xE0000000;  // 2^95
  // Makes one report of each kind: 1 / 0, then 2^95 * 2^95 = 2^190, which is beyond the largest
  // single.
  auto twoReports = [&] {
    SetAccumulatorSingle(in_, 0);
    DivideSingle(in_, kSingleOne);
    SetAccumulatorSingle(in_, big);
    MultiplySingle(in_, big);
  };
  // From state 1 the first report prints and moves the state to 2, which silences the second. The
  // largest value is stored all the same.
  SetOverflowNoticeState(in_, 1);
  EXPECT_EQ(Output(twoReports), "Division by zero\n");
  EXPECT_EQ(in_.mem[fv::OverflowNoticeState], 2);
  EXPECT_EQ(AccumulatorSingle(in_), kLargestSingle);
  // After a reset the state stays 0, and both reports print.
  ResetOverflowNotice(in_);
  EXPECT_EQ(Output(twoReports), "Division by zero\nOverflow\n");
  EXPECT_EQ(in_.mem[fv::OverflowNoticeState], 0);
}

TEST_F(ArithmeticTest, ErrorTrapTurnsReportsIntoErrors) {
  struct Case {
    const char* left;
    Op op;
    const char* right;
    uint8_t error;
  };
  const Case cases[] = {
      {"1", Op::kDivide, "0", kDivisionByZero},   {"5", Op::kIntegerDivide, "0", kDivisionByZero},
      {"1#", Op::kDivide, "0#", kDivisionByZero}, {"1.7E+38", Op::kMultiply, "10!", kOverflow},
      {"1D38", Op::kAdd, "1D38", kOverflow},
  };
  in_.mem.SetWord(fv::ErrorTrapLine, 100);
  for (const Case& c : cases) {
    // The error is caught inside the function given to Output, so the capture ends normally and
    // can show that nothing was printed.
    std::string notice = Output([&] {
      try {
        Apply(c.left, c.op, c.right);
        ADD_FAILURE() << "no error for " << c.left << " " << c.right;
      } catch (const BasicError& error) {
        EXPECT_EQ(error.number, c.error) << c.left << " " << c.right;
      }
    });
    EXPECT_EQ(notice, "");
  }
}

TEST_F(ArithmeticTest, ConversionsAndUnaryOperations) {
  using Routine = void (*)(Interp&);
  struct Case {
    const char* operand;
    Routine routine;
    const char* result;
  };
  // ToInteger rounds halves away from zero, FloorAccumulator goes down and TruncateAccumulator
  // towards zero. The last two keep the type, so -2.5 gives the single -3 or -2. -32768 has no
  // positive integer, so its absolute value and its negation are singles. 1.1 as a double shows
  // the digits that the single really holds.
  const Case cases[] = {
      {"2.5", ToInteger, "% 3"},
      {"-2.5", ToInteger, "%-3"},
      {"0.49", ToInteger, "% 0"},
      {".5", ToInteger, "% 1"},
      {"32767.4", ToInteger, "% 32767"},
      {"-32768.4", ToInteger, "%-32768"},
      {"-32767.5#", ToInteger, "%-32768"},
      {"2.7", FloorAccumulator, "! 2"},
      {"-2.5", FloorAccumulator, "!-3"},
      {"-0.5", FloorAccumulator, "!-1"},
      {"0.5", FloorAccumulator, "! 0"},
      {"-3", FloorAccumulator, "%-3"},
      {"-2.5#", FloorAccumulator, "#-3"},
      {"12345678.9#", FloorAccumulator, "# 12345678"},
      {"-9999999!", FloorAccumulator, "!-9999999"},
      {"-2.5", TruncateAccumulator, "!-2"},
      {"-2.7", TruncateAccumulator, "!-2"},
      {"-0.5", TruncateAccumulator, "! 0"},
      {"2.7#", TruncateAccumulator, "# 2"},
      {"-32768", AbsoluteValue, "! 32768"},
      {"-5", AbsoluteValue, "% 5"},
      {"-1.5#", AbsoluteValue, "# 1.5"},
      {"-32768", NegateAccumulator, "! 32768"},
      {"5", NegateAccumulator, "%-5"},
      {"0!", NegateAccumulator, "! 0"},
      {"-5.5", SignOfAccumulator, "%-1"},
      {"0#", SignOfAccumulator, "% 0"},
      {"7%", SignOfAccumulator, "% 1"},
      {"7", ToDouble, "# 7"},
      {"1.1", ToDouble, "# 1.100000023841858"},
      {"3", ToSingle, "! 3"},
  };
  for (const Case& c : cases) {
    Scan(c.operand);
    c.routine(in_);
    EXPECT_EQ(Result(), c.result) << c.operand;
  }
}

TEST_F(ArithmeticTest, IntegerConversionOverflowIsAlwaysAnError) {
  // The limits apply after rounding: 32767.5 becomes 32768 and -32768.5 becomes -32769, both just
  // outside. No trap line is set here, yet the error is thrown and no notice takes its place.
  for (const char* text : {"32767.5", "-32768.5", "32768!", "1E10", "-40000#"}) {
    Scan(text);
    try {
      ToInteger(in_);
      ADD_FAILURE() << "no error for " << text;
    } catch (const BasicError& error) {
      EXPECT_EQ(error.number, kOverflow) << text;
    }
  }
}

TEST_F(ArithmeticTest, StringOperandsAreTypeMismatch) {
  using Routine = void (*)(Interp&);
  for (Routine routine :
       {ToInteger, ToSingle, ToDouble, FloorAccumulator, TruncateAccumulator, SignOfAccumulator}) {
    SetAccumulatorString(in_, 0x1234);
    try {
      routine(in_);
      ADD_FAILURE() << "no error";
    } catch (const BasicError& error) {
      EXPECT_EQ(error.number, kTypeMismatch);
    }
  }
  // Negation and absolute value let a string through unchanged, where the routines above raise an
  // error.
  SetAccumulatorString(in_, 0x1234);
  NegateAccumulator(in_);
  AbsoluteValue(in_);
  EXPECT_EQ(AccumulatorType(in_), kStringType);
  EXPECT_EQ(AccumulatorString(in_), 0x1234);
}

TEST_F(ArithmeticTest, SingleFromDoubleRoundsOnTheHighestDroppedBit) {
  using float_core::MakeDouble;
  const uint64_t one = uint64_t{1} << 55;
  struct Case {
    DoubleBits value;
    SingleBits single;
  };
  // one >> 24 is bit 31, the highest of the 32 dropped bits, and one >> 32 places higher would be
  // out of reach, so just that bit can round up. In the first case an exact half goes up from an
  // even fraction. In the last case all 56 bits are ones, so the carry takes exponent 255 to 256
  // and overflows.
  const Case cases[] = {
      {MakeDouble(false, 129, one + (one >> 24)), 0x81000001},               // 1 + 2^-24: up
      {MakeDouble(false, 129, one + (one >> 25)), 0x81000000},               // 1 + 2^-25: down
      {MakeDouble(true, 129, one + (one >> 23) + (one >> 24)), 0x81800002},  // halves go up
      {MakeDouble(false, 255, ~uint64_t{0} >> 8), kLargestSingle},
  };
  for (const Case& c : cases) {
    SetAccumulatorDouble(in_, c.value);
    std::string notice = Output([&] { ToSingle(in_); });
    EXPECT_EQ(AccumulatorSingle(in_), c.single) << std::hex << c.value;
    EXPECT_EQ(notice, c.single == kLargestSingle ? "Overflow\n" : "");
  }
  SetAccumulatorDouble(in_, MakeDouble(false, 129, one + (one >> 24)));
  ToSingle(in_);
  // The rounded single is 1 + 2^-23. Printed as a single the difference is too small to show; as a
  // double it appears.
  EXPECT_EQ(Text(), " 1");
  ToDouble(in_);
  EXPECT_EQ(Text(), " 1.00000011920929");
}

TEST_F(ArithmeticTest, UnderflowIsSilentZero) {
  SetAccumulatorSingle(in_, kSingleOne);
  std::string notice = Output([&] {
    // 1 has exponent 129, so 128 halvings reach exponent 1, the next gives zero, and the last
    // shows that zero stays zero.
    for (int i = 0; i < 130; ++i) MultiplySingle(in_, kSingleHalf);
  });
  EXPECT_EQ(notice, "");
  EXPECT_EQ(AccumulatorSingle(in_), 0u);
  SetAccumulatorDouble(in_, kDoubleOne);
  SetSecondOperand(in_, SingleAsDouble(0x82000000));  // 2
  // The second operand is set once and has to survive each division for the loop to keep halving.
  for (int i = 0; i < 130; ++i) DivideDouble(in_);
  EXPECT_EQ(AccumulatorDouble(in_), 0u);
}

TEST_F(ArithmeticTest, ComparisonsAreExactAndSigned) {
  struct Case {
    const char* left;
    const char* right;
    int sign;
  };
  // The left operand is read in the type of the right one, so both texts in a row must scan to the
  // same type.
  const Case cases[] = {
      {"1", "2", -1},          {"-1", "-2", 1},
      {"-32768", "32767", -1}, {"0!", "-1!", 1},
      {"0!", "1E-38", -1},     {"-1.5", "1.5", -1},
      {"1.000001", "1!", 1},   {"-2.5", "-2.5", 0},
      {"0#", "0#", 0},         {"1.000000000000001#", "1#", 1},
      {"-3#", "-2#", -1},      {"2#", "-3#", 1},
  };
  for (const Case& c : cases) {
    Scan(c.left);
    uint16_t left = StoreOperand();
    Scan(c.right);
    EXPECT_EQ(CompareWithAccumulator(in_, left), c.sign) << c.left << " " << c.right;
  }
  // A zero with its sign bit set is zero.
  SetAccumulatorSingle(in_, 0x00800000);
  in_.mem.Fill(kOperandArea, 0, 4);
  EXPECT_EQ(CompareWithAccumulator(in_, kOperandArea), 0);
}

TEST_F(ArithmeticTest, PushedValuesAreLeftOperands) {
  in_.stackPointer = 0x8000;
  Scan("1.5#");
  PushAccumulator(in_);
  EXPECT_EQ(in_.stackPointer, 0x8000 - 8);
  Scan("0.25#");
  // The stack grows downwards, so after the push stackPointer is the address of the pushed value
  // and can serve as the left operand.
  ApplyArithmetic(in_, Op::kSubtract, in_.stackPointer);
  EXPECT_EQ(Result(), "# 1.25");
  // The operation leaves the pushed value and the pointer alone, so the caller has to pop, naming
  // the type that was pushed.
  PopAccumulator(in_, kDoubleType);
  EXPECT_EQ(in_.stackPointer, 0x8000);
  EXPECT_EQ(Result(), "# 1.5");
}

}  // namespace
}  // namespace okb::number_test
