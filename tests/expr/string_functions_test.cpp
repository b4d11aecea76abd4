/*
 * Checks the string functions, the MID$ statement and VARPTR through BASIC text, with Eval for
 * expressions and Run or RunProgramLine for statements. The last two differ in where a literal's
 * characters live: a program line's stay in the program text, while a direct-mode line's are
 * copied to string space. Several tests take a descriptor's address from VARPTR and then read or
 * change the data area behind it.
 */
#include "expr/string_functions.h"

#include "expr_test_support.h"

namespace okb::expr_test {
namespace {

struct Case {
  const char* expression;
  // Strings appear as their bare characters, numbers with a leading blank or minus sign, so "" is
  // an empty string and " 0" the number zero.
  const char* expected;
};

class StringFunctionsTest : public ExprTest {};

// MID$ may start one past the end and gives an empty string. An empty INSTR pattern is found at
// the start position as long as that lies within the string. "AAB" in "AAAAAB" is at 4, which a
// search that skips all of a partly matched stretch would miss. Numbers are packed low byte first:
// "AB" is 65 + 256 * 66 = 16961, and CVI ignores what follows the two bytes.
TEST_F(StringFunctionsTest, Results) {
  const Case cases[] = {
      {"LEFT$(\"ABC\", 0)", ""},
      {"LEFT$(\"ABC\", 2)", "AB"},
      {"LEFT$(\"ABC\", 5)", "ABC"},
      {"RIGHT$(\"ABC\", 5)", "ABC"},
      {"RIGHT$(\"ABC\", 1)", "C"},
      {"RIGHT$(\"ABC\", 0)", ""},
      {"MID$(\"ABCDE\", 2, 2)", "BC"},
      {"MID$(\"ABCDE\", 4)", "DE"},
      {"MID$(\"ABCDE\", 2, 200)", "BCDE"},
      {"MID$(\"ABC\", 4)", ""},
      {"MID$(\"ABC\", 3, 0)", ""},
      {"LEN(\"\")", " 0"},
      {"LEN(SPACE$(255))", " 255"},
      {"ASC(\"A\")", " 65"},
      {"ASC(CHR$(255))", " 255"},
      {"CHR$(65)+CHR$(66)", "AB"},
      {"STRING$(3, \"XY\")", "XXX"},
      {"STRING$(3, 65)", "AAA"},
      {"STRING$(0, 65)", ""},
      {"SPACE$(3)+\"|\"", "   |"},
      {"INSTR(\"ABCABC\", \"CA\")", " 3"},
      {"INSTR(4, \"ABCABC\", \"BC\")", " 5"},
      {"INSTR(\"ABC\", \"\")", " 1"},
      {"INSTR(3, \"ABC\", \"\")", " 3"},
      {"INSTR(4, \"ABC\", \"\")", " 0"},
      {"INSTR(\"\", \"\")", " 0"},
      {"INSTR(\"AB\", \"ABC\")", " 0"},
      {"INSTR(\"ABAB\", \"BA\")", " 2"},
      {"INSTR(255, \"ABC\", \"C\")", " 0"},
      {"INSTR(\"AAAAAB\", \"AAB\")", " 4"},
      {"INSTR(\"ABABABC\", \"ABC\")", " 5"},
      {"INSTR(\"ABCABD\", \"ABD\")", " 4"},
      {"INSTR(\"XYZ\", \"Z\")", " 3"},
      {"INSTR(\"XYZ\", \"XYZ\")", " 1"},
      {"INSTR(\"XYZ\", \"XYQ\")", " 0"},
      {"INSTR(3, \"XYZXY\", \"XY\")", " 4"},
      {"INSTR(5, \"XYZXY\", \"XY\")", " 0"},
      {"INSTR(\"a\"+CHR$(0)+\"b\", CHR$(0)+\"b\")", " 2"},
      {"INSTR(STRING$(254, \"A\")+\"B\", \"AB\")", " 254"},
      {"INSTR(255, STRING$(255, \"A\"), \"A\")", " 255"},
      {"STR$(5)", " 5"},
      {"STR$(-5)", "-5"},
      {"STR$(2.5)", " 2.5"},
      {"VAL(\"123\")", " 123"},
      {"VAL(\"  -1.5E2XYZ\")", "-150"},
      {"VAL(\"&H1F\")", " 31"},
      {"VAL(\"ABC\")", " 0"},
      {"VAL(\"\")", " 0"},
      {"VAL(MID$(\"12345\", 2, 2))", " 23"},
      {"HEX$(255)", "FF"},
      {"HEX$(65535)", "FFFF"},
      {"HEX$(-1)", "FFFF"},
      {"HEX$(0)", "0"},
      {"OCT$(8)", "10"},
      {"OCT$(-1)", "177777"},
      {"CVI(MKI$(-2))", "-2"},
      {"CVS(MKS$(1.5))", " 1.5"},
      {"CVD(MKD$(1#/3))", " .3333333333333333"},
      {"LEN(MKD$(1))", " 8"},
      {"ASC(MKI$(258))", " 2"},
      {"ASC(RIGHT$(MKS$(1),1))", " 129"},
      {"CVI(\"AB\"+\"CD\")", " 16961"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  // Arguments and results alike must have been released; one slot lost per case would soon fill
  // the ten there are.
  EXPECT_EQ(LiveTemporaries(), 0);
}

// CHR$ converts its argument to an integer before checking the range 0 to 255, so 40000 overflows
// while 256 is an illegal call. HEX$ accepts values up to 65535. The strings given to CVI, CVS and
// CVD are each one byte short of the 2, 4 and 8 needed.
TEST_F(StringFunctionsTest, Errors) {
  const Case cases[] = {
      {"MID$(\"ABC\", 0)", "error 5"},
      {"LEFT$(\"ABC\", 256)", "error 5"},
      {"LEFT$(\"ABC\", -1)", "error 5"},
      {"LEFT$(5, 1)", "error 13"},
      {"LEFT$(\"A\")", "error 2"},
      {"CHR$(256)", "error 5"},
      {"CHR$(-1)", "error 5"},
      {"CHR$(\"A\")", "error 13"},
      {"CHR$(40000)", "error 6"},
      {"ASC(\"\")", "error 5"},
      {"LEN(5)", "error 13"},
      {"SPACE$(256)", "error 5"},
      {"STRING$(3, \"\")", "error 5"},
      {"STRING$(3, 256)", "error 5"},
      {"INSTR(0, \"A\", \"A\")", "error 5"},
      {"INSTR(256, \"A\", \"A\")", "error 5"},
      {"INSTR(\"A\", 1)", "error 13"},
      {"STR$(\"A\")", "error 13"},
      {"VAL(1)", "error 13"},
      {"HEX$(65536)", "error 6"},
      {"HEX$(\"A\")", "error 13"},
      {"CVI(\"A\")", "error 5"},
      {"CVS(\"ABC\")", "error 5"},
      {"CVD(\"ABCDEFG\")", "error 5"},
      {"MKI$(40000)", "error 6"},
      {"VAL(\"&8\")", "error 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

// A descriptor POKEd to run past the top of the data area: INSTR reads on from offset 0, as
// every string copy does.
TEST_F(StringFunctionsTest, InstrReadsAStringThatWrapsAtTheTop) {
  const DataArea& m = in_.mem;
  ASSERT_EQ(Run("A$=\"QQQ\""), 0);
  auto descriptor = static_cast<uint16_t>(std::stoi(Eval("VARPTR(A$)")));
  m.SetByte(descriptor, 3);
  // The three characters now lie at 0xFFFF, 0 and 1.
  m.SetWord(descriptor + 1, 0xFFFF);
  // The bytes there are read and used as the pattern, not overwritten, so the low end of the data
  // area stays as the interpreter needs it.
  int top = m.Byte(0xFFFF), first = m.Byte(0), second = m.Byte(1);
  auto chr = [](int code) { return "CHR$(" + std::to_string(code) + ")"; };
  EXPECT_EQ(Eval("INSTR(A$, " + chr(top) + "+" + chr(first) + "+" + chr(second) + ")"), " 1");
  // Flipping the lowest bit makes the second character differ from the byte at offset 0, whatever
  // that holds.
  EXPECT_EQ(Eval("INSTR(A$, " + chr(top) + "+" + chr(first ^ 1) + ")"), " 0");
  EXPECT_EQ(Eval("INSTR(3, A$, " + chr(second) + ")"), " 3");
  // Here the wrapped string is the pattern instead of the text searched.
  EXPECT_EQ(Eval("INSTR(" + chr(top) + "+" + chr(first) + "+" + chr(second) + ", A$)"), " 1");
}

TEST_F(StringFunctionsTest, ValRestoresTheByteAfterTheString) {
  ASSERT_EQ(RunProgramLine("A$=\"12\": B=VAL(A$)"), 0);
  // A descriptor is a length byte followed by the address of the characters, hence the + 1.
  uint16_t characters = in_.mem.Word(static_cast<uint16_t>(std::stoi(Eval("VARPTR(A$)")) + 1));
  // The literal is still in the program text, so the byte after it is its closing quote. If VAL
  // left anything else there, the program line itself would be damaged.
  EXPECT_EQ(in_.mem.Byte(characters + 2), '"');
  EXPECT_EQ(Eval("B"), " 12");
}

// The string keeps its length: the count replaced is the least of the optional length, the
// replacement's length and the characters left from the position. For "HELLO" from 4 that is 2, so
// "XYZ" gives "HELXY". Unlike the function, the statement refuses a position one past the end.
TEST_F(StringFunctionsTest, MidStatement) {
  EXPECT_EQ(Run("A$=\"HELLO\": MID$(A$, 2) = \"EY\""), 0);
  EXPECT_EQ(Eval("A$"), "HEYLO");
  EXPECT_EQ(Run("A$=\"HELLO\": MID$(A$, 2, 1) = \"XYZ\""), 0);
  EXPECT_EQ(Eval("A$"), "HXLLO");
  EXPECT_EQ(Run("A$=\"HELLO\": MID$(A$, 4) = \"XYZ\""), 0);
  EXPECT_EQ(Eval("A$"), "HELXY");
  EXPECT_EQ(Run("MID$(A$, 1, 0) = \"Q\""), 0);
  EXPECT_EQ(Eval("A$"), "HELXY");
  EXPECT_EQ(Run("MID$(A$, 6) = \"Q\""), kIllegalFunctionCall);
  EXPECT_EQ(Run("MID$(A$, 0) = \"Q\""), kIllegalFunctionCall);
  EXPECT_EQ(Run("MID$(A, 1) = \"Q\""), kTypeMismatch);
  EXPECT_EQ(Run("MID$(A$, 1) = 5"), kTypeMismatch);
  EXPECT_EQ(Run("DIM E$(3): E$(2)=\"ABC\": MID$(E$(2), 3) = \"Z\""), 0);
  EXPECT_EQ(Eval("E$(2)"), "ABZ");
}

TEST_F(StringFunctionsTest, MidStatementNeverChangesTheProgram) {
  ASSERT_EQ(RunProgramLine("A$=\"HELLO\": MID$(A$, 2) = \"EY\": B$=\"HELLO\""), 0);
  EXPECT_EQ(Eval("A$"), "HEYLO");
  EXPECT_EQ(Eval("B$"), "HELLO");
  uint16_t a = in_.mem.Word(static_cast<uint16_t>(std::stoi(Eval("VARPTR(A$)")) + 1));
  // An address above the arrays is in string space: A$ was given its own copy before being
  // changed, and the literal in the line was left alone.
  EXPECT_GT(a, Word(fv::ArraysEnd));
}

TEST_F(StringFunctionsTest, VarptrOfAStringPointsAtItsLength) {
  // 513 is 2 * 256 + 1, so its bytes in memory are 1 and then 2.
  ASSERT_EQ(Run("A$=\"ABCD\": A%=513"), 0);
  uint16_t descriptor = static_cast<uint16_t>(std::stoi(Eval("VARPTR(A$)")));
  EXPECT_EQ(in_.mem.Byte(descriptor), 4);
  uint16_t integer = static_cast<uint16_t>(std::stoi(Eval("VARPTR(A%)")));
  EXPECT_EQ(in_.mem.Byte(integer), 1);
  EXPECT_EQ(in_.mem.Byte(integer + 1), 2);
  // Q has never been assigned, and VARPTR reports an error instead of creating it.
  EXPECT_EQ(Eval("VARPTR(Q)"), "error 5");
}

}  // namespace
}  // namespace okb::expr_test
