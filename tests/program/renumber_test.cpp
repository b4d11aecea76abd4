// RENUM and DELETE on programs entered as typed lines, with their listings read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../console/screen_test_support.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "program/line_commands.h"
#include "program/line_store.h"
#include "program/lister.h"
#include "program/program_variables.h"

namespace okb {
namespace {

class RenumberTest : public ScreenTest {
 protected:
  void Enter(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Run(line);
  }

  // Every line as LIST shows it, one per '\n'.
  std::string Listing() {
    std::string text;
    for (uint16_t record = in_.mem.Word(fv::ProgramTextStart); LineLink(in_, record) != 0;
         record = LineLink(in_, record)) {
      uint16_t length = ExpandLine(in_, record);
      text += std::to_string(LineNumberOf(in_, record)) + " " +
              std::string(in_.program.lineBuffer.begin(), in_.program.lineBuffer.begin() + length) +
              "\n";
    }
    return text;
  }

  std::vector<int> LineNumbers() {
    std::vector<int> numbers;
    for (uint16_t record = in_.mem.Word(fv::ProgramTextStart); LineLink(in_, record) != 0;
         record = LineLink(in_, record)) {
      numbers.push_back(LineNumberOf(in_, record));
    }
    return numbers;
  }

  // Runs a direct statement and returns the error it raised, 0 for none.
  int ErrorOf(const std::string& statement) {
    in_.mem.SetByte(fv::ErrorCode, 0);
    Run(statement);
    return in_.mem[fv::ErrorCode];
  }

  std::string Screen() { return Rows(1, 25); }
};

TEST_F(RenumberTest, EveryKindOfReferenceFollowsItsLine) {
  Enter({"0 REM first", "10 ON ERROR GOTO 0:GOTO 30:GOSUB 20", "20 IF X THEN 30 ELSE 10",
         "30 IF X GOTO 40:ON X GOTO 10,20,30:ON X GOSUB 40,0",
         "40 RESTORE 30:RESUME 0:RESUME 20:RETURN 10",
         "50 IF ERL=30 OR ERL<>40 THEN RUN 0:IF 30=ERL THEN 40", "60 LIST 10-20:EDIT 40",
         "70 PRINT \"GOTO 10\":DATA 10,20:REM GOTO 30", "80 ERROR 5:GOTO 0:RESUME NEXT"});
  ASSERT_EQ(ErrorOf("RENUM 100"), 0);
  // A number before ERL is a plain constant. ON ERROR GOTO 0 and RESUME 0 stay 0 although line 0
  // became 100, but a GOTO 0 after an ERROR statement names line 0; the numbers inside the string,
  // the DATA items and the remark are text.
  EXPECT_EQ(Listing(),
            "100 REM first\n"
            "110 ON ERROR GOTO 0:GOTO 130:GOSUB 120\n"
            "120 IF X THEN 130 ELSE 110\n"
            "130 IF X GOTO 140:ON X GOTO 110,120,130:ON X GOSUB 140,100\n"
            "140 RESTORE 130:RESUME 0:RESUME 120:RETURN 110\n"
            "150 IF ERL=130 OR ERL<>140 THEN RUN 100:IF 30=ERL THEN 140\n"
            "160 LIST 110-120:EDIT 140\n"
            "170 PRINT \"GOTO 10\":DATA 10,20:REM GOTO 30\n"
            "180 ERROR 5:GOTO 100:RESUME NEXT\n");
  EXPECT_EQ(in_.mem[fv::LinePointersInText], 0);
}

TEST_F(RenumberTest, PointersMadeByARunFollowTheirLines) {
  Enter({"10 GOSUB 30:GOTO 40", "20 PRINT 2", "30 RETURN", "40 END"});
  Run("RUN");
  ASSERT_NE(in_.mem[fv::LinePointersInText], 0);
  ASSERT_EQ(ErrorOf("RENUM 1,,1"), 0);
  EXPECT_EQ(Listing(), "1 GOSUB 3:GOTO 4\n2 PRINT 2\n3 RETURN\n4 END\n");
}

TEST_F(RenumberTest, MissingLinesAreReportedAndKeepTheirNumbers) {
  Enter({"10 PRINT", "20 ON X GOTO 10,600", "30 GOTO 500"});
  ASSERT_EQ(ErrorOf("RENUM 100"), 0);
  EXPECT_EQ(Listing(), "100 PRINT\n110 ON X GOTO 100,600\n120 GOTO 500\n");
  // The containing lines are named by their numbers before the renumbering.
  EXPECT_NE(Screen().find("Undefined line 600 in 20\nUndefined line 500 in 30\n"),
            std::string::npos)
      << Screen();
}

TEST_F(RenumberTest, ArgumentsChooseTheLinesAndTheirNumbers) {
  struct Case {
    const char* command;
    std::vector<int> numbers;  // the line numbers afterwards; the old ones when it failed
    int error;
  } cases[] = {
      {"RENUM", {10, 20, 30}, 0},
      {"RENUM 100", {100, 110, 120}, 0},
      {"RENUM 100,20", {10, 100, 110}, 0},
      {"RENUM 100,,5", {100, 105, 110}, 0},
      {"RENUM 25,30", {10, 20, 25}, 0},
      {"RENUM 50,.", {10, 20, 50}, 0},  // "." is line 30, the last line entered
      {"RENUM 65519,,5", {65519, 65524, 65529}, 0},
      {"RENUM 15,30", {10, 20, 30}, kIllegalFunctionCall},
      {"RENUM 20,30", {10, 20, 30}, kIllegalFunctionCall},
      {"RENUM ,20", {10, 20, 30}, kIllegalFunctionCall},
      {"RENUM 65520,,5", {10, 20, 30}, kIllegalFunctionCall},
      {"RENUM 100,,40000", {10, 20, 30}, kIllegalFunctionCall},
      {"RENUM 100,,0", {10, 20, 30}, kIllegalFunctionCall},
      {"RENUM 100,10,", {10, 20, 30}, kSyntaxError},
      {"RENUM 100,10,.", {10, 20, 30}, kSyntaxError},
      {"RENUM 100 X", {10, 20, 30}, kSyntaxError},
      {"RENUM 65530", {10, 20, 30}, kSyntaxError},
  };
  for (const Case& c : cases) {
    Run("NEW");
    Enter({"10 GOTO 30", "20 GOTO 10", "30 GOTO 20"});
    EXPECT_EQ(ErrorOf(c.command), c.error) << c.command;
    ASSERT_EQ(LineNumbers(), c.numbers) << c.command;
    // Each line still jumps to the line before it, the first to the last.
    auto n = [&](int i) { return std::to_string(c.numbers[i]); };
    EXPECT_EQ(Listing(), n(0) + " GOTO " + n(2) + "\n" + n(1) + " GOTO " + n(0) + "\n" + n(2) +
                             " GOTO " + n(1) + "\n")
        << c.command;
  }
}

TEST_F(RenumberTest, RenumberingKeepsVariables) {
  Enter({"10 END"});
  Run("X=5");
  Run("RENUM 100");
  Run("Y=X");
  in_.mem.SetByte(fv::ErrorCode, 0);
  Run("PRINT X");
  EXPECT_NE(Row(CursorRow() - 1).find(" 5"), std::string::npos) << Screen();
}

// A generated program whose lines jump to each other in every way: after RENUM every
// reference names the same line under its new number.
TEST_F(RenumberTest, AGeneratedProgramKeepsEveryReference) {
  constexpr int kLines = 500;
  std::vector<int> numbers;
  for (int i = 0; i < kLines; ++i) numbers.push_back(3 + i * 7 + (i * i) % 5);
  auto target = [&](int i, int k) { return (i * 31 + k * 17 + 5) % kLines; };
  auto text = [&](int i, const std::vector<int>& number) {
    auto n = [&](int k) { return std::to_string(number[target(i, k)]); };
    switch (i % 5) {
      case 0:
        return "GOTO " + n(1) + ":GOSUB " + n(2);
      case 1:
        return "ON X GOTO " + n(1) + "," + n(2) + "," + n(3);
      case 2:
        return "IF X THEN " + n(1) + " ELSE " + n(2);
      case 3:
        return "RESTORE " + n(1) + ":RESUME " + n(2) + ":RUN " + n(3);
      default:
        return "IF ERL=" + n(1) + " THEN ON X GOSUB " + n(2) + " ELSE RETURN " + n(3);
    }
  };
  for (int i = 0; i < kLines; ++i) Run(std::to_string(numbers[i]) + " " + text(i, numbers));
  // Some references are pointers already, as after a run.
  ResolveLineReferences(in_);

  // The first 100 lines keep their numbers; the rest start at 5000 in steps of 3.
  ASSERT_EQ(ErrorOf("RENUM 5000," + std::to_string(numbers[100]) + ",3"), 0);
  std::vector<int> renumbered = numbers;
  for (int i = 100; i < kLines; ++i) renumbered[i] = 5000 + (i - 100) * 3;
  std::string expected;
  for (int i = 0; i < kLines; ++i) {
    expected += std::to_string(renumbered[i]) + " " + text(i, renumbered) + "\n";
  }
  EXPECT_EQ(Listing(), expected);
  EXPECT_EQ(Screen().find("Undefined"), std::string::npos);
}

TEST_F(RenumberTest, DeleteRemovesARangeThatEndsOnALine) {
  struct Case {
    const char* command;
    std::vector<int> left;
    int error;
  } cases[] = {
      {"DELETE 20", {10, 30}, 0},
      {"DELETE 20-99", {10}, 0},
      {"DELETE -20", {30}, 0},
      {"DELETE 10-", {}, 0},
      {"DELETE 11-30", {10}, 0},
      {"DELETE .", {10, 20}, 0},  // the last line entered
      {"DELETE 15", {10, 20, 30}, kIllegalFunctionCall},
      {"DELETE 20-25", {10, 20, 30}, kIllegalFunctionCall},
      {"DELETE 40", {10, 20, 30}, kIllegalFunctionCall},
      {"DELETE 30-10", {10, 20, 30}, kIllegalFunctionCall},
      {"DELETE", {10, 20, 30}, kSyntaxError},
      {"DELETE -", {10, 20, 30}, kSyntaxError},
      {"DELETE 10,20", {10, 20, 30}, kSyntaxError},
      {"DELETE 65530", {10, 20, 30}, kSyntaxError},
  };
  for (const Case& c : cases) {
    Run("NEW");
    Enter({"10 PRINT 1", "20 PRINT 2", "30 PRINT 3"});
    EXPECT_EQ(ErrorOf(c.command), c.error) << c.command;
    EXPECT_EQ(LineNumbers(), c.left) << c.command;
  }
}

TEST_F(RenumberTest, DeleteTurnsPointersBackAndClearsVariables) {
  Enter({"10 GOTO 40", "20 PRINT 2", "30 PRINT 3", "40 X=7"});
  Run("RUN");
  ASSERT_NE(in_.mem[fv::LinePointersInText], 0);
  ASSERT_EQ(ErrorOf("DELETE 20-30"), 0);
  EXPECT_EQ(Listing(), "10 GOTO 40\n40 X=7\n");
  EXPECT_EQ(in_.mem[fv::LinePointersInText], 0);
  Run("PRINT X");
  EXPECT_NE(Row(CursorRow() - 1).find(" 0"), std::string::npos) << Screen();
}

TEST_F(RenumberTest, DeleteInAProgramEndsIt) {
  Enter({"10 PRINT 1:DELETE 30:PRINT 2", "20 PRINT 3", "30 END"});
  Run("RUN");
  EXPECT_EQ(Listing(), "10 PRINT 1:DELETE 30:PRINT 2\n20 PRINT 3\n");
  EXPECT_EQ(Screen().find(" 2"), std::string::npos) << Screen();
  EXPECT_EQ(Screen().find(" 3"), std::string::npos) << Screen();
}

}  // namespace
}  // namespace okb
