/*
 * Checks that a remembered search for the end of a loop is used only while the program text it
 * read is still the same. The first group stores and looks up entries directly over a small
 * hand-made text. The second group runs BASIC programs whose loops are edited, replaced or poked
 * between runs, where a stale entry would show up as a jump to the wrong closing statement.
 */
#include "base/loop_scan_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "exec_test_support.h"
#include "program/tokens.h"

namespace okb {
namespace {

class LoopScanCacheTest : public ::testing::Test {
 protected:
  LoopScanCacheTest() : bytes_(DataArea::kSize), m_(bytes_.data()) {
    const char text[] = "TO 9: A=1: NEXT I";
    std::memcpy(m_.At(kStart), text, sizeof text);
  }

  static constexpr uint16_t kStart = 0x2000;
  static constexpr uint16_t kClose = kStart + 16;  // the "I" after NEXT
  // Must be declared before m_, which is constructed from this vector's buffer.
  std::vector<uint8_t> bytes_;
  DataArea m_;
  std::unique_ptr<LoopScanCache> cache_ = std::make_unique<LoopScanCache>();
};

TEST_F(LoopScanCacheTest, KeepsAWalkWhileItsTextIsUnchanged) {
  cache_->Store(m_, kStart, 10, 1, kStart + 4, kClose, 20);
  const LoopScanCache::Entry* entry = cache_->Find(m_, kStart, 10, 1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->statementEnd, kStart + 4);
  EXPECT_EQ(entry->closePosition, kClose);
  EXPECT_EQ(entry->closeLine, 20);
}

TEST_F(LoopScanCacheTest, AnyChangedByteUpToTheClosePositionForgetsIt) {
  cache_->Store(m_, kStart, 10, 1, kStart + 4, kClose, 20);
  // The first byte, one in the middle (the = sign) and the last byte; none of them is a colon, so
  // writing 3A changes each.
  for (uint16_t at : {kStart, static_cast<uint16_t>(kStart + 7), kClose}) {
    uint8_t saved = m_[at];
    m_[at] = 0x3A;
    EXPECT_EQ(cache_->Find(m_, kStart, 10, 1), nullptr) << at - kStart;
    m_[at] = saved;
  }
  m_[kClose + 1] = 'X';  // beyond what the walk read
  // This succeeds without a new Store, so the failed lookups above must have left the entry in
  // place.
  EXPECT_NE(cache_->Find(m_, kStart, 10, 1), nullptr);
}

TEST_F(LoopScanCacheTest, StartLineAndKindMustMatch) {
  cache_->Store(m_, kStart, 10, 1, kStart + 4, kClose, 20);
  EXPECT_EQ(cache_->Find(m_, kStart, 11, 1), nullptr);
  EXPECT_EQ(cache_->Find(m_, kStart, 10, 2), nullptr);
  // A start exactly kEntries away could fall into the same slot of the table, so the start itself
  // has to be compared.
  EXPECT_EQ(cache_->Find(m_, kStart + LoopScanCache::kEntries, 10, 1), nullptr);
}

TEST_F(LoopScanCacheTest, LongOrWrappingTextIsNotKept) {
  // The text runs from the start through the close position, which makes kMaxBytes + 1 bytes.
  cache_->Store(m_, kStart, 10, 1, kStart + 4, kStart + LoopScanCache::kMaxBytes, 20);
  EXPECT_EQ(cache_->Find(m_, kStart, 10, 1), nullptr);
  // A close position below the start stands for a walk that wrapped round the end of the 64K area.
  cache_->Store(m_, kStart, 10, 1, kStart + 4, kStart - 1, 20);
  EXPECT_EQ(cache_->Find(m_, kStart, 10, 1), nullptr);
}

using LoopRerunTest = ExecTest;

// The same FOR and WHILE statements walk their text again once it changed.
TEST_F(LoopRerunTest, EditedLoopsFindTheirNewClosingStatement) {
  Load("10 FOR I=1 TO 2: PRINT I;\n20 NEXT I: PRINT \"A\"\n30 NEXT I: PRINT \"B\"");
  // The error shows which NEXT closed the loop: the first one reached after the loop is over has
  // no FOR left.
  EXPECT_EQ(Enter("RUN"), " 1  2 A\nNEXT without FOR in 30\n");
  // The list of line 15 now closes the loop of line 10.
  Load("15 FOR J=1 TO 0: NEXT J, I: PRINT \"C\"");
  EXPECT_EQ(Enter("RUN"), " 1  2 C\nNEXT without FOR in 20\n");

  Load("10 WHILE K<2: K=K+1: PRINT K;\n15\n20 WEND: PRINT \"D\"\n30 WEND: PRINT \"E\"");
  EXPECT_EQ(Enter("RUN"), " 1  2 D\nWEND without WHILE in 30\n");
  Load("15 WEND: PRINT \"F\"");
  EXPECT_EQ(Enter("RUN"), " 1  2 F\nWEND without WHILE in 20\n");
}

TEST_F(LoopRerunTest, DirectLinesReusingTheBufferWalkTheirOwnText) {
  EXPECT_EQ(Enter("FOR I=1 TO 2: PRINT I;: NEXT: PRINT \"X\""), " 1  2 X\n");
  EXPECT_EQ(Enter("FOR I=1 TO 2: NEXT: PRINT I;: PRINT \"Y\""), " 3 Y\n");
  EXPECT_EQ(Enter("FOR I=1 TO 0: NEXT: PRINT \"Z\": NEXT"), "Z\nNEXT without FOR\n");
}

TEST_F(LoopRerunTest, PokedTextIsWalkedAgain) {
  // Line 20 turns from a PRINT into a NEXT, which then closes the inner loop.
  Load("10 FOR R=1 TO 2: FOR I=1 TO 2: PRINT R*10+I;\n20 PRINT\n30 NEXT I, R");
  EXPECT_EQ(Enter("RUN"), " 11 \n 12 \n 21 \n 22 \n");
  bool found;
  uint16_t line20 = FindLine(in_, 20, &found);
  ASSERT_TRUE(found);
  uint16_t statement = static_cast<uint16_t>(line20 + 4);
  ASSERT_EQ(Byte(statement), token::kPrint);
  // Writes straight to memory, past the line editor, so only a comparison of the text can notice
  // the change.
  in_.mem.SetByte(statement, token::kNext);
  EXPECT_EQ(Enter("RUN"), " 11  12 \nNEXT without FOR in 30\n");
}

}  // namespace
}  // namespace okb
