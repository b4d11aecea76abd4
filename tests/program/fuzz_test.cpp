// Any typed line, and any stored token text, goes through the tokenizer and the lister
// without harm: errors are BASIC errors, output stays in its buffers.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/errors.h"
#include "program/line_text.h"
#include "program/lister.h"
#include "program/program_variables.h"
#include "program_test_support.h"

namespace okb {
namespace {

class FuzzTest : public testing::ProgramTest {
 protected:
  // The fixed seed makes a failing input come back on the next run.
  std::mt19937 random_{12345};

  std::string RandomLine(size_t maxLength, bool printable) {
    std::uniform_int_distribution<int> length(0, static_cast<int>(maxLength));
    // Zero is left out because it ends a line's text; a random zero would cut the line short.
    std::uniform_int_distribution<int> any(1, 255);
    std::uniform_int_distribution<int> text(' ', '~');
    std::string line(length(random_), ' ');
    for (char& c : line) c = static_cast<char>(printable ? text(random_) : any(random_));
    return line;
  }
};

TEST_F(FuzzTest, TokenizerTakesAnyLine) {
  for (int i = 0; i < 3000; ++i) {
    std::string line = RandomLine(300, i % 2 == 0);
    PutSource(line);
    constexpr uint16_t kPastBuffer = fv::DirectModeBuffer + fv::kDirectModeBufferTextSize + 3;
    // The fill covers the buffer and one byte past it. With the longest text the ending zero lies
    // at offset kDirectModeBufferTextSize and two more zeros follow, so offset size + 3 is the
    // first byte that must stay AAh.
    in_.mem.Fill(fv::DirectModeBuffer, 0xAA, kPastBuffer + 1 - fv::DirectModeBuffer);
    try {
      uint16_t length = CrunchLine(in_, testing::kSourceLine);
      ASSERT_LE(length, fv::kDirectModeBufferTextSize + 5);
      // The returned length is five more than the text, so subtracting five gives the address of
      // the ending zero; an empty text has length 5.
      uint16_t end = static_cast<uint16_t>(fv::DirectModeBuffer + length - 5);
      // The scan to the end of the line, as the relink does it, finds the stored end.
      EXPECT_EQ(WalkLineText(in_.mem, fv::DirectModeBuffer, [](uint16_t) {}), end) << line;
      EXPECT_EQ(in_.mem.Word(static_cast<uint16_t>(end + 1)), 0);
    } catch (const BasicError& e) {
      EXPECT_TRUE(e.number == kLineBufferOverflow || e.number == kOverflow ||
                  e.number == kSyntaxError)
          << int{e.number};
    }
    // Checked after errors as well, since a line that is rejected for its length must not have
    // been written past the buffer first.
    EXPECT_EQ(in_.mem[kPastBuffer], 0xAA);
  }
}

TEST_F(FuzzTest, ListerTakesAnyStoredText) {
  constexpr uint16_t kRecord = 0x2000;
  for (int i = 0; i < 3000; ++i) {
    std::string text = RandomLine(400, false);
    // The link skips two link bytes, two number bytes, the text and its ending zero, which makes 5
    // plus the text size.
    in_.mem.SetWord(kRecord, static_cast<uint16_t>(kRecord + 5 + text.size()));
    in_.mem.SetWord(kRecord + 2, 10);
    for (size_t j = 0; j < text.size(); ++j) {
      in_.mem.SetByte(static_cast<uint16_t>(kRecord + 4 + j), static_cast<uint8_t>(text[j]));
    }
    in_.mem.SetByte(static_cast<uint16_t>(kRecord + 4 + text.size()), 0);
    // If a listing reaches the last byte of the buffer, the zero expected there must have been
    // written by ExpandLine and cannot be a leftover.
    in_.program.lineBuffer.back() = 0x55;
    uint16_t length = ExpandLine(in_, kRecord);
    ASSERT_LE(length, kLineBufferSize);
    EXPECT_EQ(in_.program.lineBuffer[length], 0);
  }
}

}  // namespace
}  // namespace okb
