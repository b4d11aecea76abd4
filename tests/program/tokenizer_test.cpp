/*
 * Checks the exact bytes that CrunchLine makes of a typed line. Most of the work is in one table
 * that runs as a parameterized test: each entry is placed in the source line, crunched into the
 * direct mode buffer and compared with the expected token text, end 0 included. Separate tests
 * cover the errors raised for bad constants and overlong lines, and the state CrunchLine leaves
 * behind, namely the returned length, the text pointer and the bytes after the text.
 */
#include "program/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "program/program_variables.h"
#include "program_test_support.h"

namespace okb {
namespace {

using testing::Bytes;

// The expected bytes are a vector and not a string because token text holds zeros inside
// constants, as in GOTO 10, stored as 0x89, blank, 0x0E, 10, 0 and the end 0.
struct CrunchCase {
  const char* text;
  std::vector<uint8_t> stored;  // token text with its end-of-line 0
};

// Builds the expected bytes for lines that end in literal text, such as remarks. It adds the end 0
// itself, so the bytes passed in must not have one.
std::vector<uint8_t> WithText(std::vector<uint8_t> bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

class TokenizerTest : public testing::ProgramTest,
                      public ::testing::WithParamInterface<CrunchCase> {};

TEST_P(TokenizerTest, StoresTheExactBytes) {
  EXPECT_EQ(Crunch(GetParam().text), GetParam().stored) << GetParam().text;
}

// The form of a number depends on its size and on the keyword before it. In PRINT, 0 to 9 take one
// byte, 0x11 plus the digit, so 5 is 0x16; 10 to 255 follow 0x0F in one byte; 256 to 32767 follow
// 0x1C, low byte first, so 300 (0x012C) is 0x1C 0x2C 0x01. After GOTO and its like a number takes
// 0x0E and two bytes, even a small one. The largest line number is 65529, so 65530 splits into
// 6553 (0x1999) and a second number 0.
const CrunchCase kCrunchCases[] = {
    // Constants in their smallest form.
    {"PRINT 5", Bytes({0x91, ' ', 0x16, 0})},
    {"PRINT 300", Bytes({0x91, ' ', 0x1C, 0x2C, 0x01, 0})},
    {"PRINT 10", Bytes({0x91, ' ', 0x0F, 0x0A, 0})},
    {"PRINT 9", Bytes({0x91, ' ', 0x1A, 0})},
    {"PRINT 0", Bytes({0x91, ' ', 0x11, 0})},
    {"PRINT 255", Bytes({0x91, ' ', 0x0F, 0xFF, 0})},
    {"PRINT 256", Bytes({0x91, ' ', 0x1C, 0x00, 0x01, 0})},
    {"PRINT 32767", Bytes({0x91, ' ', 0x1C, 0xFF, 0x7F, 0})},
    {"Z=40000", Bytes({'Z', 0xE7, 0x1D, 0x00, 0x40, 0x1C, 0x90, 0})},
    {"Y=1.5#", Bytes({'Y', 0xE7, 0x1F, 0, 0, 0, 0, 0, 0, 0x40, 0x81, 0})},
    {"Y=10!", Bytes({'Y', 0xE7, 0x1D, 0x00, 0x00, 0x20, 0x84, 0})},
    {"X=1 2", Bytes({'X', 0xE7, 0x0F, 12, 0})},
    {"X=-5", Bytes({'X', 0xE7, 0xEA, 0x16, 0})},
    {"PRINT 5 :", Bytes({0x91, ' ', 0x16, ' ', ':', 0})},
    {"PRINT 1ELSE 2", Bytes({0x91, ' ', 0x12, ':', 0xA1, ' ', 0x0E, 2, 0, 0})},
    // Line numbers after the line-number keywords.
    {"GOTO 256", Bytes({0x89, ' ', 0x0E, 0x00, 0x01, 0})},
    {"GOTO100", Bytes({0x89, 0x0E, 100, 0, 0})},
    {"GOTO 65529", Bytes({0x89, ' ', 0x0E, 0xF9, 0xFF, 0})},
    {"GOTO 65530", Bytes({0x89, ' ', 0x0E, 0x99, 0x19, 0x0E, 0, 0, 0})},
    {"GOTO 1 0 ", Bytes({0x89, ' ', 0x0E, 10, 0, ' ', 0})},
    {"IF A THEN 100 ELSE 200", Bytes({0x8B, ' ', 'A', ' ', 0xCD, ' ', 0x0E, 0x64, 0x00, ' ', ':',
                                      0xA1, ' ', 0x0E, 0xC8, 0x00, 0})},
    {"ON X GOSUB 10, 20",
     Bytes({0x95, ' ', 'X', ' ', 0x8D, ' ', 0x0E, 10, 0, ',', ' ', 0x0E, 20, 0, 0})},
    {"PRINT 10, 20", Bytes({0x91, ' ', 0x0F, 10, ',', ' ', 0x0F, 20, 0})},
    {"LIST .", Bytes({0x93, ' ', '.', 0})},
    {"LIST 10-20", Bytes({0x93, ' ', 0x0E, 10, 0, 0xEA, 0x0E, 20, 0, 0})},
    {"LIST -20", Bytes({0x93, ' ', 0xEA, 0x0E, 20, 0, 0})},
    {"IF ERL=100 THEN 5",
     Bytes({0x8B, ' ', 0xD4, 0xE7, 0x0E, 100, 0, ' ', 0xCD, ' ', 0x0E, 5, 0, 0})},
    {"GOTO 10:PRINT 10", Bytes({0x89, ' ', 0x0E, 10, 0, ':', 0x91, ' ', 0x0F, 10, 0})},
    {"RUN A1", Bytes({0x8A, ' ', 'A', '1', 0})},
    // Keywords in any case; strings and remarks keep theirs.
    {"print \"Hello\":rem x",
     Bytes({0x91, ' ', '"', 'H', 'e', 'l', 'l', 'o', '"', ':', 0x8F, ' ', 'x', 0})},
    {"A$ = \"X\" 'remark",
     WithText(Bytes({'A', '$', ' ', 0xE7, ' ', '"', 'X', '"', ' ', ':', 0x8F, 0xD9}), "remark")},
    {"REM PRINT 5 \"", WithText(Bytes({0x8F}), " PRINT 5 \"")},
    {"PRINT \"A:B", Bytes({0x91, ' ', '"', 'A', ':', 'B', 0})},
    {"?A", Bytes({0x91, 'A', 0})},
    {"WHILE X", Bytes({0xB1, 0xE9, ' ', 'X', 0})},
    {"DATA A,\"B:C\",D:PRINT",
     Bytes({0x84, ' ', 'A', ',', '"', 'B', ':', 'C', '"', ',', 'D', ':', 0x91, 0})},
    {"DATA 1, 2 ,PRINT",
     Bytes({0x84, ' ', '1', ',', ' ', '2', ' ', ',', 'P', 'R', 'I', 'N', 'T', 0})},
    // GO TO and GO SUB.
    {"GO  TO 100", Bytes({0x89, ' ', 0x0E, 100, 0, 0})},
    {"GO TO 100", Bytes({0x89, ' ', 0x0E, 100, 0, 0})},
    {"GO SUB 100", Bytes({0x8D, ' ', 0x0E, 100, 0, 0})},
    {"GO  SUB", Bytes({'G', 'O', ' ', ' ', 'S', 'U', 'B', 0})},
    // Names that begin with keywords; FN, USR and TAB( join what follows.
    {"FORI=1TO10", Bytes({'F', 'O', 'R', 'I', 0xE7, 0x12, 'T', 'O', '1', '0', 0})},
    {"REMARK", Bytes({'R', 'E', 'M', 'A', 'R', 'K', 0})},
    {"FNABS", Bytes({0xD1, 0xFF, 0x86, 0})},
    {"USR0", Bytes({0xD0, 0x11, 0})},
    {"A=FNB(3)", Bytes({'A', 0xE7, 0xD1, 'B', '(', 0x14, ')', 0})},
    {"PRINT TAB(5)", Bytes({0x91, ' ', 0xCE, 0x16, ')', 0})},
    {"X.Y=A1 2", Bytes({'X', '.', 'Y', 0xE7, 'A', '1', ' ', '2', 0})},
    {"a$=left$(b$,2)", Bytes({'A', '$', 0xE7, 0xFF, 0x81, '(', 'B', '$', ',', 0x13, ')', 0})},
    {"CHAIN \"X\"", Bytes({0xFE, 0x8C, ' ', '"', 'X', '"', 0})},
    {"A$=MKI$(5)", Bytes({'A', '$', 0xE7, 0xFD, 0x84, '(', 0x16, ')', 0})},
    {"COMMON A", Bytes({0xFE, 0x8B, ' ', 'A', 0})},
    {"COM(1) ON", Bytes({0xFE, 0x90, '(', 0x12, ')', ' ', 0x95, 0})},
    {"DEFINT A-Z", Bytes({0xAD, ' ', 'A', 0xEA, 'Z', 0})},
    {"DEF FNA(X)=X", Bytes({0x97, ' ', 0xD1, 'A', '(', 'X', ')', 0xE7, 'X', 0})},
    {"X=A MOD B\\C^2", Bytes({'X', 0xE7, 'A', ' ', 0xF3, ' ', 'B', 0xF4, 'C', 0xED, 0x13, 0})},
    {"IF A<>B AND C>=D",
     Bytes({0x8B, ' ', 'A', 0xE8, 0xE6, 'B', ' ', 0xEE, ' ', 'C', 0xE6, 0xE7, 'D', 0})},
    // Hexadecimal and octal constants.
    {"X=&HFFFF", Bytes({'X', 0xE7, 0x0C, 0xFF, 0xFF, 0})},
    {"X=&H1F", Bytes({'X', 0xE7, 0x0C, 0x1F, 0x00, 0})},
    {"X=&h1f", Bytes({'X', 0xE7, 0x0C, 0x1F, 0x00, 0})},
    {"X=&17", Bytes({'X', 0xE7, 0x0B, 0x0F, 0x00, 0})},
    {"X=&O17", Bytes({'X', 0xE7, 0x0B, 0x0F, 0x00, 0})},
    {"X=&O177777", Bytes({'X', 0xE7, 0x0B, 0xFF, 0xFF, 0})},
    {"X=&", Bytes({'X', 0xE7, 0x0B, 0x00, 0x00, 0})},
    {"X=&H1F G", Bytes({'X', 0xE7, 0x0C, 0x1F, 0x00, ' ', 'G', 0})},
    // Bytes with bit 7 and control characters.
    {"PRINT \"\xE9\"\xE9", Bytes({0x91, ' ', '"', 0xE9, '"', 0})},
    {"REM \xE9", Bytes({0x8F, ' ', 0xE9, 0})},
    {"DATA \xE9", Bytes({0x84, ' ', 0xE9, 0})},
    {"A\x01"
     "B",
     Bytes({'A', ' ', 'B', 0})},
    {"A\tB", Bytes({'A', '\t', 'B', 0})},
    {"PRINT 1\x0E"
     "5",
     Bytes({0x91, ' ', 0x12, ' ', 0x16, 0})},
    {"", Bytes({0})},
};

// Runs each table entry as a test of its own with a fresh interpreter, so one failing entry does
// not hide or disturb the others.
INSTANTIATE_TEST_SUITE_P(Examples, TokenizerTest, ::testing::ValuesIn(kCrunchCases));

// A fixture without a parameter, for tests that are not driven by the table.
class TokenizerErrorTest : public testing::ProgramTest {};

// Hexadecimal and octal constants must fit 16 bits: &O177777 is 65535 and accepted in the table
// above, while &O200000 is 65536 and overflows. The digit 8 is no octal digit and gives a syntax
// error instead. For the line length, 314 letters are the most that fit, and one more is refused.
TEST_F(TokenizerErrorTest, BadConstantsAndLongLinesAreRefused) {
  EXPECT_EQ(CrunchError("X=&H12345"), kOverflow);
  EXPECT_EQ(CrunchError("X=&O8"), kSyntaxError);
  EXPECT_EQ(CrunchError("X=&O200000"), kOverflow);
  EXPECT_EQ(CrunchError(std::string(320, 'A')), kLineBufferOverflow);
  EXPECT_EQ(CrunchError(std::string(314, 'A')), 0);
  EXPECT_EQ(CrunchError(std::string(315, 'A')), kLineBufferOverflow);
}

TEST_F(TokenizerErrorTest, ReturnsTheRecordLengthAndParksOnTheColon) {
  PutSource("PRINT 5");
  // The token text of PRINT 5 is four bytes: 0x91, the blank, 0x16 and the end 0. The returned
  // length is 4 more than that, which is why Crunch in the fixture subtracts 4 before it copies
  // the text.
  EXPECT_EQ(CrunchLine(in_, testing::kSourceLine), 3 + 5);
  // The text pointer is left on a stored colon, not on the first token, so the crunched line can
  // be read like a statement that follows a separator.
  EXPECT_EQ(in_.textPointer, fv::DirectModeColon);
  EXPECT_EQ(in_.mem[fv::DirectModeColon], ':');
  // The end of line is followed by an empty link.
  EXPECT_EQ(in_.mem.Word(fv::DirectModeBuffer + 4), 0);
  EXPECT_EQ(in_.mem[fv::DirectModeBuffer + 3], 0);
}

}  // namespace
}  // namespace okb
