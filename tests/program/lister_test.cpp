/*
 * Checks how ExpandLine turns stored token text back into a readable line. The table cases crunch
 * typed text and list the result, so they exercise crunching and listing together; the other tests
 * build token bytes by hand. Both ways end in ExpandStored, which writes a record into interpreter
 * memory, expands it and copies the text out of the shared line buffer.
 */
#include "program/lister.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/line_store.h"
#include "program/program_variables.h"
#include "program_test_support.h"

namespace okb {
namespace {

class ListerTest : public testing::ProgramTest {
 protected:
  // The listed text of `typed` (a line without its number) after crunching.
  std::string List(const std::string& typed) { return ExpandStored(Crunch(typed)); }

  // Expands token text (with its end 0) stored as line 10 of a one-line program.
  std::string ExpandStored(const std::vector<uint8_t>& text) {
    // A record is a link word, a line number word and the token text, so the next one starts 4
    // bytes plus the text length further on: five bytes of text at 0x2000 give 0x2009.
    uint16_t next = static_cast<uint16_t>(kRecord + 4 + text.size());
    in_.mem.SetWord(kRecord, next);
    in_.mem.SetWord(kRecord + 2, 10);
    for (size_t i = 0; i < text.size(); ++i) {
      in_.mem.SetByte(static_cast<uint16_t>(kRecord + 4 + i), text[i]);
    }
    // A zero link word ends the program after its single line.
    in_.mem.SetWord(next, 0);
    uint16_t length = ExpandLine(in_, kRecord);
    return std::string(in_.program.lineBuffer.begin(), in_.program.lineBuffer.begin() + length);
  }

  static constexpr uint16_t kRecord = 0x2000;
};

struct ListCase {
  const char* typed;
  const char* listed;
};

// A listing need not match the typed text. GOTO100 gains a blank while two typed blanks are kept,
// and -32768 gains a "!" because the minus is a token of its own, which leaves 32768, one above
// the largest integer constant.
const ListCase kListCases[] = {
    {"PRINT\"A\";B", "PRINT\"A\";B"},
    {"GOTO100", "GOTO 100"},
    {"GOTO  100", "GOTO  100"},
    {"IF A THEN 100 ELSE 200", "IF A THEN 100 ELSE 200"},
    {"X=1 'NOTE", "X=1 'NOTE"},
    {"'NOTE", "'NOTE"},
    {"A=FNB(3)+USR1(0)", "A=FNB(3)+USR1(0)"},
    {"X=&H1F+&O17", "X=&H1F+&O17"},
    {"X=&17", "X=&O17"},
    {"Y=1.5#", "Y=1.5#"},
    {"Z=40000", "Z=40000!"},
    {"W=1E+20", "W=1E+20"},
    {"W=1D+20", "W=1D+20"},
    {"V=2.5", "V=2.5"},
    {"V=2#", "V=2#"},
    {"V=.5", "V=.5"},
    {"V=1.0", "V=1!"},
    {"DATA A,\"B:C\",D", "DATA A,\"B:C\",D"},
    {"PRINT \"\xE9\xFF\":REM \xE9", "PRINT \"\xE9\xFF\":REM \xE9"},
    {"DATA \xE9,\x81", "DATA \xE9,\x81"},
    {"WHILE X<10", "WHILE X<10"},
    {"?A", "PRINT A"},
    {"print a", "PRINT A"},
    {"GO TO 10", "GOTO 10"},
    {"GO SUB 10", "GOSUB 10"},
    {"FOR I=1 TO 10 STEP 2", "FOR I=1 TO 10 STEP 2"},
    {"PRINT TAB(5);SPC(3);X", "PRINT TAB(5);SPC(3);X"},
    {"X=A AND B", "X=A AND B"},
    {"X$=LEFT$(A$,2)+CHR$(65)", "X$=LEFT$(A$,2)+CHR$(65)"},
    {"CHAIN MERGE \"A\",10", "CHAIN MERGE \"A\",10"},
    {"X=CVI(A$):FILES", "X=CVI(A$):FILES"},
    {"LIST 10-20", "LIST 10-20"},
    {"X=-32768", "X=-32768!"},
    {"X=-32767", "X=-32767"},
    {"X=32767", "X=32767"},
    {"A:ELSE", "A:ELSE"},
    {"PRINT 1ELSE 2", "PRINT 1ELSE 2"},
};

TEST_F(ListerTest, ListsTheExamplesAsExpected) {
  for (const ListCase& c : kListCases) EXPECT_EQ(List(c.typed), c.listed) << c.typed;
}

TEST_F(ListerTest, KeywordsAfterNamesAndNumbersGetABlank) {
  // Stored text without the typed blanks, as a tokenised file may hold it.
  EXPECT_EQ(ExpandStored({0x91, 'A', 0xEE, 'B', 0}), "PRINT A AND B");
  EXPECT_EQ(ExpandStored({0x89, 0x0E, 100, 0, 0}), "GOTO 100");
  EXPECT_EQ(ExpandStored({0x91, 0x12, 0xCC, 0x13, 0}), "PRINT 1 TO 2");
  EXPECT_EQ(ExpandStored({0x91, 0xD3, 0xD1, 'X', 0}), "PRINT NOT FNX");
  // Token 0xCE lists with its opening parenthesis, so none is stored after it.
  EXPECT_EQ(ExpandStored({0x91, 0xCE, 0x12, 0}), "PRINT TAB(1");
}

TEST_F(ListerTest, ShowsTheLineNumberBehindALinePointer) {
  // A second line 500 at 0x2100; the GOTO's constant points at it (record address - 1).
  in_.mem.SetWord(0x2100, 0x2108);
  in_.mem.SetWord(0x2102, 500);
  EXPECT_EQ(ExpandStored({0x89, ' ', 0x0D, 0xFF, 0x20, 0}), "GOTO 500");
}

TEST_F(ListerTest, CutsLongExpansionsAt255Characters) {
  // The text would expand to 100 times 6 characters. The limit of 255 leaves 42 whole "PRINT:"
  // groups, 252 characters, and then "PRI".
  std::vector<uint8_t> text;
  for (int i = 0; i < 100; ++i) {
    text.push_back(0x91);  // PRINT
    text.push_back(':');
  }
  text.push_back(0);
  std::string listed = ExpandStored(text);
  ASSERT_EQ(listed.size(), 255u);
  EXPECT_EQ(listed.substr(0, 12), "PRINT:PRINT:");
  EXPECT_EQ(listed.substr(252), "PRI");
}

// A prefix byte takes the next byte with it, so 0xFE 0xF0 vanishes as a pair and the B after it
// still shows. A prefix right before the end 0 must not carry the expansion past the end of the
// line.
TEST_F(ListerTest, UnknownTokensAndTruncatedPrefixesShowNothing) {
  EXPECT_EQ(ExpandStored({'A', 0x9A, 'B', 0}), "AB");
  EXPECT_EQ(ExpandStored({'A', 0xFF, 0}), "A");
  EXPECT_EQ(ExpandStored({'A', 0xFE, 0xF0, 'B', 0}), "AB");
}

}  // namespace
}  // namespace okb
