// AUTO on the emulated screen: the offered numbers, the "*" mark and what ends it.

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "direct_mode_test_support.h"
#include "program/program_variables.h"

namespace okb {
namespace {

class AutoTest : public DirectModeScreenTest {
 protected:
  // Searches all 25 rows as one string with line feeds between them, so an expected text can span
  // several rows and fixes their order.
  bool ScreenHas(const std::string& text) { return Rows(1, 25).find(text) != std::string::npos; }
};

TEST_F(AutoTest, OffersNumbersAndMarksExistingLines) {
  Run("20 PRINT 2");
  Type("AUTO\r");
  Type("PRINT 1\r");  // offered as 10
  Enter();            // 20* is offered: Enter keeps line 20
  Type("PRINT 3\r");  // 30
  Press(kBreakKey);   // at 40: AUTO ends and the typed statement runs
  RunDirectMode();
  EXPECT_EQ(ListedLine(10), "PRINT 1");
  EXPECT_EQ(ListedLine(20), "PRINT 2");
  EXPECT_EQ(ListedLine(30), "PRINT 3");
  EXPECT_EQ(ListedLine(40), "<none>");
  EXPECT_EQ(in_.mem[fv::AutoModeActive], 0);
  EXPECT_TRUE(ScreenHas("AUTO\n10 PRINT 1\n20*\n30 PRINT 3\n40\nSYSTEM\n")) << Rows(1, 8);
}

TEST_F(AutoTest, TypingAnotherNumberRedirectsTheNumbering) {
  Type("AUTO 100, 5\r");
  Type("PRINT 1\r");
  // Over the offered 105 the user types 200.
  for (int i = 0; i < 4; ++i) Press(CommandKey(key::kCursorLeft));
  // The number is read back from the screen row, so 200 replaces 105 and the numbering goes on
  // from there with the same increment: 205 comes next.
  Type("200 PRINT 2\r");
  Type("PRINT 3\r");
  Press(kBreakKey);
  RunDirectMode();
  EXPECT_EQ(ListedLine(100), "PRINT 1");
  EXPECT_EQ(ListedLine(105), "<none>");
  EXPECT_EQ(ListedLine(200), "PRINT 2");
  EXPECT_EQ(ListedLine(205), "PRINT 3");
  EXPECT_TRUE(ScreenHas("100 PRINT 1\n200 PRINT 2\n205 PRINT 3\n210\n")) << Rows(1, 8);
}

TEST_F(AutoTest, TheStarOnAnExistingLineIsNotPartOfIt) {
  Run("10 PRINT 1");
  Type("AUTO\r");
  Type("PRINT 5\r");  // typed after "10*": the line becomes PRINT 5
  Press(kBreakKey);
  RunDirectMode();
  EXPECT_EQ(ListedLine(10), "PRINT 5");
}

TEST_F(AutoTest, EndsAfterTheLastLineNumber) {
  // 65525 plus 10 is 65535, above the largest line number 65529, so AUTO ends by itself and no
  // Break key is queued.
  Type("AUTO 65525, 10\r");
  Type("END\r");
  RunDirectMode();  // SYSTEM is a direct statement again
  EXPECT_EQ(ListedLine(65525), "END");
  EXPECT_EQ(in_.mem[fv::AutoModeActive], 0);
  EXPECT_TRUE(ScreenHas("65525 END\nSYSTEM\n")) << Rows(1, 8);
}

TEST_F(AutoTest, ArgumentsSetTheStartAndTheIncrement) {
  // For rows with an error, start and increment are placeholders that the loop does not compare.
  struct Case {
    const char* command;
    int start;
    int increment;
    int error;
  } cases[] = {
      {"AUTO", 10, 10, 0},
      {"AUTO 100", 100, 10, 0},
      {"AUTO 100, 5", 100, 5, 0},
      {"AUTO ,20", 0, 20, 0},
      {"AUTO 50,", 50, 7, 0},
      {"AUTO ,", 0, 7, 0},
      {"AUTO .", 30, 10, 0},
      {"AUTO 10,0", 0, 0, kIllegalFunctionCall},
      {"AUTO 10 X", 0, 0, kSyntaxError},
      {"AUTO 10,5,1", 0, 0, kSyntaxError},
      {"AUTO 10,.", 0, 0, kSyntaxError},
      {"AUTO 65530", 0, 0, kSyntaxError},
  };
  Run("30 END");  // the current line for "."
  for (const Case& c : cases) {
    in_.mem.SetByte(fv::ErrorCode, 0);
    in_.mem.SetByte(fv::AutoModeActive, 0);
    // An earlier increment of 7 tells the forms apart: "AUTO 50," reuses it, while "AUTO 100"
    // without a comma goes back to 10.
    in_.mem.SetWord(fv::AutoIncrement, 7);
    Run(c.command);
    EXPECT_EQ(in_.mem[fv::ErrorCode], c.error) << c.command;
    if (c.error != 0) {
      EXPECT_EQ(in_.mem[fv::AutoModeActive], 0) << c.command;
      continue;
    }
    // The byte holds a mark, a blank or a star depending on whether the offered line exists, so
    // the test asks only for a non-zero value.
    EXPECT_NE(in_.mem[fv::AutoModeActive], 0) << c.command;
    EXPECT_EQ(in_.mem.Word(fv::AutoNextLine), c.start) << c.command;
    EXPECT_EQ(in_.mem.Word(fv::AutoIncrement), c.increment) << c.command;
  }
}

TEST_F(AutoTest, ACommaWithoutAnEarlierIncrementIsAnError) {
  // AutoIncrement is 0 until an AUTO has set one.
  Run("AUTO 10,");
  EXPECT_EQ(in_.mem[fv::ErrorCode], kIllegalFunctionCall);
  EXPECT_EQ(in_.mem[fv::AutoModeActive], 0);
}

TEST_F(AutoTest, AutoInAProgramEndsIt) {
  Run("10 AUTO 500:PRINT 9");
  Type("RUN\r");
  Type("END\r");
  Press(kBreakKey);
  RunDirectMode();
  EXPECT_EQ(ListedLine(500), "END");
  EXPECT_FALSE(ScreenHas(" 9")) << Rows(1, 8);
}

}  // namespace
}  // namespace okb
