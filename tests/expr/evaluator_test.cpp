/*
 * Crunches BASIC expressions, evaluates them and compares the accumulator's printed text, or the
 * error number, with the expected one. The tables go through the fixture's Eval, which turns a
 * thrown BasicError into "error N" and answers "leftover" when evaluation stops before the end of
 * the statement. Other tests place the text, the text pointer or the stack limits themselves and
 * call the evaluator directly. Cases in one table share an interpreter that is not reset between
 * them.
 */
#include "expr/evaluator.h"

#include "expr_test_support.h"

namespace okb::expr_test {
namespace {

struct Case {
  const char* expression;
  // A number that is not negative starts with a blank where the minus sign would stand, so 7 is "
  // 7".
  const char* expected;
};

class EvaluatorTest : public ExprTest {};

TEST_F(EvaluatorTest, OperatorsAndPrecedence) {
  const Case cases[] = {
      {"1+2*3", " 7"},
      {"(1+2)*3", " 9"},
      {"8/4/2", " 1"},
      {"2^3^2", " 64"},
      {"-2^2", "-4"},
      {"2^-1", " .5"},
      {"-2*3", "-6"},
      {"5/2", " 2.5"},
      {"7\\2", " 3"},
      {"-7\\2", "-3"},
      {"-7 MOD 2", "-1"},
      {"7 MOD -2", " 1"},
      {"10-2-3", " 5"},
      {"2*3 MOD 4", " 2"},
      {"7 MOD 4\\2", " 1"},
      {"+5", " 5"},
      {"32767+1", " 32768"},
      {"1 < 2 < 3", "-1"},
      {"3 > 2 > 1", " 0"},
      {"1+1=2", "-1"},
      {"2 <> 2", " 0"},
      {"2 >< 3", "-1"},
      {"2 <= 2", "-1"},
      {"2 =< 1", " 0"},
      {"3 >= 4", " 0"},
      {"3 => 3", "-1"},
      {"1 <=> 2", "-1"},
      {"1 < > 2", "-1"},
      {"1 = < 2", "-1"},
      {"2 > = 3", " 0"},
      {"NOT 0", "-1"},
      {"NOT 1 = 2", "-1"},
      {"NOT 0 AND 1", " 1"},
      {"5 AND 3", " 1"},
      {"5 OR 3", " 7"},
      {"5 XOR 3", " 6"},
      {"5 IMP 3", "-5"},
      {"5 EQV 3", "-7"},
      {"1 OR 2 AND 0", " 1"},
      {"1.5 + 1", " 2.5"},
      {"1# / 3", " .3333333333333333"},
      {"1 / 3#", " .3333333333333333"},
      {"2.5 AND 7", " 3"},
      {"&HFFFF", "-1"},
      {"-32768 \\ -1", " 32768"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

// As a signed byte 200 would be -56 and sort below "Z" (90). On equal beginnings the shorter
// string is the lesser.
TEST_F(EvaluatorTest, StringRelationsCompareUnsignedBytes) {
  const Case cases[] = {
      {"\"A\" < \"AB\"", "-1"},
      {"\"B\" > \"AB\"", "-1"},
      {"\"\" = \"\"", "-1"},
      {"CHR$(200) > \"Z\"", "-1"},
      {"\"ABC\" = \"ABC\"", "-1"},
      {"\"ABC\" <> \"ABD\"", "-1"},
      {"\"A\" + \"B\" = \"AB\"", "-1"},
      {"\"X\" < \"A\" + \"Z\"", " 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  EXPECT_EQ(LiveTemporaries(), 0);
}

// Logical operands must fit a signed 16-bit integer, hence the overflow at 40000. An unmatched ")"
// is no error to the evaluator: it stops there and leaves the character to its caller.
TEST_F(EvaluatorTest, Errors) {
  const Case cases[] = {
      {"", "error 22"},           {"1 +", "error 22"},
      {"A << B", "error 2"},      {"A == B", "error 2"},
      {"40000 AND 1", "error 6"}, {"NOT 40000", "error 6"},
      {"A$ + 1", "error 13"},     {"1 + A$", "error 13"},
      {"A$ - B$", "error 13"},    {"A$ * 2", "error 13"},
      {"\"A\" < 1", "error 13"},  {"1 = \"A\"", "error 13"},
      {"(1", "error 2"},          {"1)", "leftover"},
      {"*", "error 2"},           {"SPACE$(200) + SPACE$(200)", "error 15"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(EvaluatorTest, MinusOnStringIsRefusedBeforeTheRightOperandIsRead) {
  // The right operand would be a syntax error if it were read.
  EXPECT_EQ(Eval("A$ - *"), "error 13");
}

TEST_F(EvaluatorTest, ElevenPendingStringsAreTooComplex) {
  // Each parenthesis keeps its left operand pending as a temporary.
  std::string ten = "\"1\"";
  // The digit i % 10 keeps each literal one character long, so LEN of the whole counts the ten
  // strings.
  for (int i = 2; i <= 10; ++i) ten = "\"" + std::to_string(i % 10) + "\"+(" + ten + ")";
  EXPECT_EQ(Eval("LEN(" + ten + ")"), " 10");
  EXPECT_EQ(Eval("LEN(\"X\"+(" + ten + "))"), "error 16");
}

// The fixture leaves 0xFFFE - 0xFDFE = 512 bytes of stack, little more than three for each of the
// 150 levels.
TEST_F(EvaluatorTest, DeepNestingRunsOutOfMemoryInsteadOfCrashing) {
  std::string deep(150, '(');
  deep += "1";
  deep += std::string(150, ')');
  EXPECT_EQ(Eval(deep), "error 7");
}

TEST_F(EvaluatorTest, NestingIsBoundedEvenWithAHugeStack) {
  in_.mem.SetWord(fv::StackFloor, fv::kFixedVariablesEnd);
  // Parentheses need no tokens, so the text can be longer than any typed line.
  for (int depth : {3000, 6000}) {
    std::string text = std::string(depth, '(') + "1" + std::string(depth, ')');
    // The text goes in uncrunched. The longer one takes 6000 + 1 + 6000 characters and a zero,
    // 12002 bytes ending at 0x4EE1.
    std::memcpy(in_.mem.At(0x2000), text.c_str(), text.size() + 1);
    in_.textPointer = 0x2000;
    in_.stackPointer = 0xFFFE;
    try {
      EvaluateExpression(in_);
      EXPECT_EQ(depth, 3000);
      EXPECT_EQ(ValueText(), " 1");
    } catch (const BasicError& error) {
      EXPECT_EQ(depth, 6000);
      EXPECT_EQ(error.number, kOutOfMemory);
    }
  }
  // The count must return to 0 even when the error unwinds thousands of levels, or later
  // expressions would start with part of the limit used up.
  EXPECT_EQ(in_.expr.evaluationDepth, 0);
}

TEST_F(EvaluatorTest, AddressArguments) {
  const struct {
    const char* expression;
    // An int, so that -1 stays distinct from the address 0xFFFF.
    int expected;  // -1 for "Overflow"
  } cases[] = {
      {"0", 0},         {"-1", 0xFFFF},     {"32767", 32767},   {"32768", 0x8000},
      {"65535", 65535}, {"65535#", 65535},  {"-32768", 0x8000}, {"65536", -1},
      {"-32769", -1},   {"40000.4", 40000},
  };
  for (const auto& c : cases) {
    Crunch(c.expression);
    if (c.expected < 0) {
      EXPECT_THROW(EvaluateAddress(in_), BasicError) << c.expression;
    } else {
      EXPECT_EQ(EvaluateAddress(in_), c.expected) << c.expression;
    }
  }
}

TEST_F(EvaluatorTest, ByteArguments) {
  Crunch("255");
  EXPECT_EQ(EvaluateByte(in_), 255);
  Crunch("256");
  EXPECT_THROW(EvaluateByte(in_), BasicError);
  Crunch("-1");
  EXPECT_THROW(EvaluateByte(in_), BasicError);
}

// From 32768 up the value no longer fits a signed integer: 60906 stored as one would print as
// -4630.
TEST_F(EvaluatorTest, UnsignedValuesBecomeSingles) {
  for (uint16_t value : {0, 1, 255, 32767, 32768, 60906, 65535}) {
    SetAccumulatorUnsigned(in_, value);
    EXPECT_EQ(ValueText(), " " + std::to_string(value));
  }
}

TEST_F(EvaluatorTest, AControlByteThatIsNoConstantIsNoOperand) {
  // Only a hand-made file holds such a byte; once read as the last constant again, it left a
  // word of the pushed left operand on the stack.
  for (uint8_t stray : {0x01, 0x06, 0x08, 0x1B}) {
    // The variable name stays a plain letter in the crunched line, so the loop below can find it
    // and put the stray byte in the right operand's place.
    Crunch("1/Q");
    uint16_t at = fv::DirectModeBuffer;
    while (in_.mem.Byte(at) != 'Q') ++at;
    in_.mem.SetByte(at, stray);
    in_.textPointer = fv::DirectModeBuffer - 1;
    NextChar(in_);
    int error = 0;
    try {
      EvaluateExpression(in_);
    } catch (const BasicError& e) {
      error = e.number;
    }
    EXPECT_EQ(error, kSyntaxError) << int{stray};
  }
}

TEST_F(EvaluatorTest, TheStackIsBalancedAfterAnExpression) {
  uint16_t before = in_.stackPointer;
  // Traced: the relation gives -1, 3 - -1 = 4, 4^2 = 16, 1 + 2*16 = 33, 33 AND 7 = 1, and 1 OR 1 =
  // 1.
  EXPECT_EQ(Eval("1 + 2 * (3 - (\"A\" < \"B\")) ^ 2 AND 7 OR 1#"), " 1");
  EXPECT_EQ(in_.stackPointer, before);
}

}  // namespace
}  // namespace okb::expr_test
