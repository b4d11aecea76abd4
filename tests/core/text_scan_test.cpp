#include "program/text_scan.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "program/tokens.h"

namespace okb {
namespace {

using namespace token;

constexpr uint16_t kTextStart = 0x1000;

// Lays out stored lines from kTextStart (with the 0 byte before the first record) and keeps
// the address of each line's first text byte.
class TextScanTest : public ::testing::Test {
 protected:
  TextScanTest() : bytes_(DataArea::kSize), m_(bytes_.data()) {}

  void AddLine(uint16_t number, std::initializer_list<uint8_t> text) {
    uint16_t record = next_;
    m_.SetWord(record + 2, number);
    uint16_t at = record + 4;
    textStarts_.push_back(at);
    for (uint8_t b : text) m_.SetByte(at++, b);
    m_.SetByte(at++, 0);
    m_.SetWord(record, at);
    m_.SetWord(at, 0);
    next_ = at;
  }

  uint16_t Text(int line) const { return textStarts_[line]; }

  std::vector<uint8_t> bytes_;
  DataArea m_;
  uint16_t next_ = kTextStart;
  std::vector<uint16_t> textStarts_;
};

TEST_F(TextScanTest, StatementEndStepsOverConstantsStringsAndData) {
  // GOTO 58 (its constant holds ':' and 0), then a string and DATA holding ':'.
  AddLine(10, {kGoto, 0x0E, ':', 0x00, ':', kPrint, '"', 'a',  ':', '"', ':', kData,
               ' ',   '"',  ':', '"',  ',', '1',    ':', kRem, 'x', ':', 'y'});
  uint16_t t = Text(0);
  EXPECT_EQ(StatementEndFrom(m_, t), t + 4);
  EXPECT_EQ(StatementEndFrom(m_, t + 5), t + 10);
  EXPECT_EQ(StatementEndFrom(m_, t + 11), t + 18);
  EXPECT_EQ(StatementEndFrom(m_, t + 19), t + 23);
  EXPECT_EQ(LineEndFrom(m_, t), t + 23);
}

TEST_F(TextScanTest, SingleAndDoubleConstantsAreSteppedOverWhole) {
  AddLine(10, {kPrint, 0x1D, ':', 0, 0, 0x81, 0x1F, 0, ':', 0, 0, 0, 0, 0, 0x81, ':'});
  EXPECT_EQ(StatementEndFrom(m_, Text(0)), Text(0) + 15);
}

TEST_F(TextScanTest, ForScanCountsNestedLoopsAndNextLists) {
  // 10 FOR J..: FOR K..   20 NEXT K, J : PRINT
  AddLine(10, {kFor, 'J', ':', kFor, 'K'});
  AddLine(20, {kNext, ' ', 'K', ',', ' ', 'J', ':', kPrint});
  ScanResult inner = ScanForward(m_, Text(0) + 5, 10, LoopKind::kForNext);
  ASSERT_TRUE(inner.found);
  EXPECT_EQ(inner.position, Text(1) + 2);
  EXPECT_EQ(inner.lineNumber, 20);
  ScanResult outer = ScanForward(m_, Text(0) + 2, 10, LoopKind::kForNext);
  ASSERT_TRUE(outer.found);
  EXPECT_EQ(outer.position, Text(1) + 5);
}

TEST_F(TextScanTest, ForScanSeesOnlyStatementStarts) {
  // FOR inside a string, a remark, DATA or in the middle of a statement (OPEN ... FOR) does
  // not open a loop; FOR after THEN and ELSE does.
  AddLine(10, {':', kPrint, '"', kFor, '"', ':', kRem, kFor, ':', kData, kFor});
  AddLine(20, {kOpen, '"', 'F', '"', kFor, 'I', ':', kIf, 'A', kThen, kFor, 'X', ':', kElse, kFor,
               'Y'});
  AddLine(30, {kNext, ':', kNext, ':', kNext});
  ScanResult result = ScanForward(m_, Text(0), 10, LoopKind::kForNext);
  ASSERT_TRUE(result.found);
  EXPECT_EQ(result.position, Text(2) + 5);
  EXPECT_EQ(result.lineNumber, 30);
}

TEST_F(TextScanTest, ScanReachingTheEndFindsNothing) {
  AddLine(10, {kWhile, kPlus, 'A', ':', kWhile, kPlus, 'B'});
  AddLine(20, {kWend});
  EXPECT_FALSE(ScanForward(m_, Text(0) + 3, 10, LoopKind::kWhileWend).found);
  ScanResult inner = ScanForward(m_, Text(0) + 7, 10, LoopKind::kWhileWend);
  ASSERT_TRUE(inner.found);
  EXPECT_EQ(inner.position, Text(1) + 1);
}

TEST_F(TextScanTest, ScanWithinOneLineKeepsTheCurrentLine) {
  AddLine(10, {kFor, 'I', ':', kPrint, 'I', ':', kNext});
  ScanResult result = ScanForward(m_, Text(0) + 2, 0xFFFF, LoopKind::kForNext);
  ASSERT_TRUE(result.found);
  EXPECT_EQ(result.lineNumber, 0xFFFF);
  EXPECT_EQ(result.position, Text(0) + 7);
}

TEST_F(TextScanTest, ElseBelongsToItsOwnIf) {
  // IF A THEN IF B THEN PRINT 1 :ELSE PRINT 2 :ELSE PRINT 3
  AddLine(10, {kIf, 'A', kThen, kIf, 'B', kThen, kPrint, 0x12, ':', kElse, kPrint, 0x13, ':', kElse,
               kPrint, 0x14});
  uint16_t t = Text(0);
  EXPECT_EQ(FindMatchingElse(m_, t + 2), t + 13);
  EXPECT_EQ(FindMatchingElse(m_, t + 5), t + 9);
}

TEST_F(TextScanTest, ElseInsideStringsOrRemarksIsNotFound) {
  AddLine(10, {kIf, 'A', kThen, kPrint, '"', ':', kElse, '"', ':', kRem, ':', kElse});
  EXPECT_EQ(FindMatchingElse(m_, Text(0) + 2), Text(0) + 12);
}

}  // namespace
}  // namespace okb
