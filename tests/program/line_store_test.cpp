/*
 * Tests the linked program text: building the links, finding lines, turning stored line addresses
 * back into numbers, and reading line numbers and ranges. MakeProgram writes crunched records at a
 * fixed address and relinks them, keeping the record addresses for comparison. Parse instead
 * places a statement in the direct-mode buffer and sets the text pointer for the readers.
 */
#include "program/line_store.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "program/char_fetch.h"
#include "program/line_range.h"
#include "program/program_variables.h"
#include "program_test_support.h"

namespace okb {
namespace {

constexpr uint16_t kTextStart = 0x1000;

class LineStoreTest : public testing::ProgramTest {
 protected:
  // Lays out a program of crunched lines with wrong links, as after a move of the text.
  void MakeProgram(const std::vector<std::pair<uint16_t, std::string>>& lines) {
    in_.mem.SetWord(fv::ProgramTextStart, kTextStart);
    in_.mem.SetByte(kTextStart - 1, 0);
    uint16_t at = kTextStart;
    for (const auto& [number, text] : lines) {
      std::vector<uint8_t> stored = Crunch(text);
      records_.push_back(at);
      // Any non-zero value will do until RelinkAll replaces it; zero would read as the end of the
      // program.
      in_.mem.SetWord(at, 0xBEEF);
      in_.mem.SetWord(at + 2, number);
      for (size_t i = 0; i < stored.size(); ++i) in_.mem.SetByte(at + 4 + i, stored[i]);
      at = static_cast<uint16_t>(at + 4 + stored.size());
    }
    in_.mem.SetWord(at, 0);
    // The end link is recorded too, so the index after the last line names the insertion point for
    // larger numbers.
    records_.push_back(at);
    in_.mem.SetWord(fv::VariablesStart, at + 2);
    RelinkAll(in_);
  }

  // Points the text pointer at the byte before `text` crunched into the direct-mode buffer.
  void Parse(const std::string& text) {
    Crunch(text);
    in_.textPointer = fv::DirectModeColon;
    // Leaves the first token current: after Parse("GOTO 1234:X") the next NextChar skips the blank
    // and returns 0Eh.
    NextChar(in_);
  }

  // MakeProgram appends and does not clear this, so after a second call the early indexes still
  // describe the first program, while back() is the new end link.
  std::vector<uint16_t> records_;
};

TEST_F(LineStoreTest, RelinkChainsTheRecordsPastConstantsThatHoldZeros) {
  // GOTO 256 stores 0E 00 01 and 0.5# holds six zero bytes: neither ends its line.
  MakeProgram({{10, "GOTO 256"}, {20, "X=.5#"}, {30, "PRINT \"\x0E\""}, {40, "REM \x0E"}});
  for (size_t i = 0; i + 1 < records_.size(); ++i) {
    EXPECT_EQ(LineLink(in_, records_[i]), records_[i + 1]) << i;
  }
  EXPECT_EQ(LineLink(in_, records_.back()), 0);
}

TEST_F(LineStoreTest, FindLineReportsTheRecordOrTheInsertionPoint) {
  MakeProgram({{10, "A=1"}, {20, "B=2"}, {65529, "C=3"}});
  struct Case {
    uint16_t number;
    bool found;
    size_t record;
  } cases[] = {{10, true, 0},  {20, true, 1},  {65529, true, 2}, {0, false, 0},
               {15, false, 1}, {21, false, 2}, {65535, false, 3}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so FindLine has to write the flag in both
    // cases.
    bool found = !c.found;
    EXPECT_EQ(FindLine(in_, c.number, &found), records_[c.record]) << c.number;
    EXPECT_EQ(found, c.found) << c.number;
  }
  bool found;
  EXPECT_EQ(FindLineFrom(in_, records_[1], 10, &found), records_[1]);
  EXPECT_FALSE(found);
}

TEST_F(LineStoreTest, FindLineInAnEmptyProgramGivesTheEndLink) {
  MakeProgram({});
  bool found = true;
  EXPECT_EQ(FindLine(in_, 10, &found), kTextStart);
  EXPECT_FALSE(found);
}

TEST_F(LineStoreTest, UnresolveTurnsPointersBackIntoNumbers) {
  MakeProgram({{10, "GOTO 30:GOSUB 20"}, {20, "PRINT \"\x0D\x01\x02\""}, {30, "ON X GOTO 10,20"}});
  // Replace the references by pointers as the jumps do when they run.
  auto makePointer = [&](uint16_t at, size_t target) {
    // A pointer takes the same three bytes as a number, so nothing moves. It holds the address one
    // below the target record.
    in_.mem.SetByte(at, 0x0D);
    in_.mem.SetWord(at + 1, static_cast<uint16_t>(records_[target] - 1));
  };
  uint16_t line10 = records_[0] + 4;
  makePointer(line10 + 2, 2);  // GOTO 30
  makePointer(line10 + 8, 1);  // GOSUB 20
  uint16_t line30 = records_[2] + 4;
  makePointer(line30 + 6, 0);  // GOTO 10
  std::vector<uint8_t> before(in_.mem.At(kTextStart), in_.mem.At(records_.back() + 2));
  in_.mem.SetByte(fv::LinePointersInText, 0x0D);

  UnresolveLineReferences(in_);

  EXPECT_EQ(in_.mem[fv::LinePointersInText], 0);
  std::vector<uint8_t> after(in_.mem.At(kTextStart), in_.mem.At(records_.back() + 2));
  MakeProgram({{10, "GOTO 30:GOSUB 20"}, {20, "PRINT \"\x0D\x01\x02\""}, {30, "ON X GOTO 10,20"}});
  std::vector<uint8_t> original(in_.mem.At(kTextStart), in_.mem.At(records_.back() + 2));
  // Guards the test itself: if the pointers had not changed the text, the comparison below would
  // prove nothing.
  EXPECT_NE(before, original);
  EXPECT_EQ(after, original);
}

TEST_F(LineStoreTest, ReadLineNumberTakesConstantsAndDigits) {
  Parse("GOTO 1234:X");
  EXPECT_EQ(NextChar(in_), 0x0E);
  bool tooLarge;
  bool isPointer;
  EXPECT_EQ(ReadLineNumber(in_, &tooLarge, &isPointer), 1234);
  EXPECT_FALSE(tooLarge);
  EXPECT_FALSE(isPointer);
  EXPECT_EQ(CurrentChar(in_), ':');

  // Plain digits, as typed lines and the direct-mode buffer hold them.
  in_.mem.SetByte(0x3000, 0);
  auto pointAtTyped = [&](const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      in_.mem.SetByte(static_cast<uint16_t>(0x3001 + i), static_cast<uint8_t>(text[i]));
    }
    in_.mem.SetByte(static_cast<uint16_t>(0x3001 + text.size()), 0);
    in_.textPointer = 0x3001;
  };
  // Blanks between digits are skipped, so this reads as 65529, the largest line number.
  pointAtTyped("6 5 529X");
  EXPECT_EQ(ReadLineNumber(in_, &tooLarge), 65529);
  EXPECT_FALSE(tooLarge);
  EXPECT_EQ(CurrentChar(in_), 'X');

  pointAtTyped("65530");
  // Taking the final 0 would give 65530, above the limit, so reading stops at 6553 with that digit
  // still current and the flag set.
  EXPECT_EQ(ReadLineNumber(in_, &tooLarge), 6553);
  EXPECT_TRUE(tooLarge);
  EXPECT_EQ(CurrentChar(in_), '0');
}

TEST_F(LineStoreTest, ALinePointerReadsAsTheNumberOfItsLine) {
  MakeProgram({{10, "A=1"}, {700, "B=2"}});
  in_.mem.SetByte(0x3000, 0);
  in_.mem.SetByte(0x3001, 0x0D);
  in_.mem.SetWord(0x3002, static_cast<uint16_t>(records_[1] - 1));
  in_.mem.SetByte(0x3004, 0);
  in_.textPointer = 0x3001;
  bool tooLarge;
  bool isPointer;
  // ReadLineNumber returns the raw address for a pointer, whereas ConstantLineNumber below looks
  // up the number 700 in the record it leads to.
  EXPECT_EQ(ReadLineNumber(in_, &tooLarge, &isPointer), records_[1] - 1);
  EXPECT_TRUE(isPointer);
  // The first read moved the text pointer on, so it must go back to the token before the second
  // one.
  in_.textPointer = 0x3001;
  CurrentChar(in_);
  EXPECT_EQ(ConstantLineNumber(in_), 700);
}

TEST_F(LineStoreTest, LineRangesTakeEveryForm) {
  in_.mem.SetWord(fv::CurrentEditLine, 77);
  struct Case {
    const char* text;
    uint16_t first;
    uint16_t last;
  } cases[] = {{"LIST", 0, 65530},          {"LIST 100", 100, 100}, {"LIST 100-", 100, 65530},
               {"LIST -50", 0, 50},         {"LIST 10-20", 10, 20}, {"LIST .", 77, 77},
               {"LIST .-", 77, 65530},      {"LIST -.", 0, 77},     {"LIST 5-.", 5, 77},
               {"LIST 65529", 65529, 65529}};
  for (const Case& c : cases) {
    Parse(c.text);
    // Steps over the LIST token, since ParseLineRange expects the first character of the range to
    // be current.
    NextChar(in_);
    LineRange range = ParseLineRange(in_);
    EXPECT_EQ(range.first, c.first) << c.text;
    EXPECT_EQ(range.last, c.last) << c.text;
    EXPECT_TRUE(IsEndOfStatement(CurrentChar(in_))) << c.text;
  }
}

}  // namespace
}  // namespace okb
