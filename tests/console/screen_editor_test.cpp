/*
 * Checks editing on the emulated screen: the text a read returns, and what is left in the rows and
 * at the cursor. Print and Run act at once, while Type, Press and Enter just queue keys, which
 * take effect when ReadLine, ReadInput or a running statement consumes them. Output meant to be
 * edited must therefore be printed before the read, and the queue must hold a key that ends the
 * line, such as Enter or the break key. ReadLine reads as direct mode does, ReadInput as INPUT
 * does.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/console_variables.h"
#include "screen/key_line.h"
#include "screen/screen_model.h"
#include "base/key_codes.h"
#include "screen_test_support.h"

namespace okb {
namespace {

class ScreenEditorTest : public ScreenTest {
 protected:
  // Prints the rows R1 to R24, which leaves the cursor at the start of the bottom row.
  void FillToTheBottomRow() {
    // Twenty-four line ends from row 1 reach row 25 without scrolling, so R1 is still in row 1.
    for (int i = 1; i <= 24; ++i) Print("R" + std::to_string(i) + "\r\n");
  }

  // Stores the program lines 10 PRINT 1, 20 PRINT 2 and so on up to `count` lines.
  void StoreLines(int count) {
    // Storing a line shows nothing on the screen, so text printed afterwards starts in row 1.
    for (int i = 1; i <= count; ++i) {
      Run(std::to_string(10 * i) + " PRINT " + std::to_string(i));
    }
  }

  // Presses the control key `control`, then Enter.
  void PressThenEnter(uint8_t control) {
    Press(CommandKey(control));
    Enter();
  }
};

constexpr KeyCode kUp = CommandKey(key::kCursorUp);
constexpr KeyCode kDown = CommandKey(key::kCursorDown);
constexpr KeyCode kLeft = CommandKey(key::kCursorLeft);
constexpr KeyCode kRight = CommandKey(key::kCursorRight);
constexpr KeyCode kHomeKey = CommandKey(key::kHome);
constexpr KeyCode kEndKey = CommandKey(key::kEnd);
constexpr KeyCode kInsertKey = CommandKey(key::kInsert);
constexpr KeyCode kDeleteKey = CommandKey(key::kDelete);
constexpr KeyCode kEscapeKey = CommandKey(key::kEscape);
// Queued as a command key, 08h edits the line; written through Print it would show as a glyph.
constexpr KeyCode kBackspace = CommandKey(0x08);
constexpr KeyCode kCtrlEnd = CommandKey(key::kCtrlEnd);

TEST_F(ScreenEditorTest, TypedLineIsReadBack) {
  Type("PRINT 1");
  Enter();
  EXPECT_EQ(ReadLine(), "PRINT 1");
  EXPECT_EQ(Row(1), "PRINT 1");
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(ScreenEditorTest, HundredCharactersAcrossTwoRowsAreOneLine) {
  std::string line;
  for (int i = 0; i < 100; ++i) line += static_cast<char>('A' + i % 26);
  Type(line);
  // Typing ends at row 2, column 21; 90 steps left cross the row edge and stop at row 1, column
  // 11.
  for (int i = 0; i < 90; ++i) Press(kLeft);  // into the middle of the first row
  Press(kDown);                               // and down into the second row
  Enter();
  EXPECT_EQ(ReadLine(), line);
  EXPECT_EQ(Row(1), line.substr(0, 80));
  EXPECT_EQ(Row(2), line.substr(80));
  EXPECT_EQ(CursorRow(), 3);
}

TEST_F(ScreenEditorTest, TrailingBlanksDroppedOnlyFromDirectModeLines) {
  Type("AB  ");
  Enter();
  EXPECT_EQ(ReadLine(), "AB");
  Type("AB  ");
  Enter();
  // For INPUT the typed blanks are data, though on the screen they look like empty cells.
  EXPECT_EQ(ReadInput(), "AB  ");
}

TEST_F(ScreenEditorTest, InputReadsOnlyWhatFollowsThePrompt) {
  // The prompt takes columns 1 to 3, so the input starts in column 4 wherever Enter is pressed.
  Print("X? ");
  Type("5");
  Press(kHomeKey);  // the cursor anywhere on the line: the prompt is still not read
  Press(kDown);
  Press(kUp);
  Enter();
  EXPECT_EQ(ReadInput(), "5");
  EXPECT_EQ(Row(1), "X? 5");
}

TEST_F(ScreenEditorTest, StayOnLineKeepsTheCursorAfterTheText) {
  Print("? ");
  Type("12");
  Enter();
  EXPECT_EQ(ReadInput(true), "12");
  EXPECT_EQ(CursorRow(), 1);
  // The prompt and "12" fill columns 1 to 4.
  EXPECT_EQ(CursorColumn(), 5);
  Print("X");
  EXPECT_EQ(Row(1), "? 12X");
}

TEST_F(ScreenEditorTest, WithoutStayOnLineOutputStartsOnANewRow) {
  Print("? ");
  Type("12");
  Enter();
  ReadInput();
  Print("X");
  EXPECT_EQ(Rows(1, 2), "? 12\nX\n");
}

TEST_F(ScreenEditorTest, ListedLineIsEditedInPlace) {
  StoreLines(3);
  Run("LIST");
  EXPECT_EQ(Rows(1, 3), "10 PRINT 1\n20 PRINT 2\n30 PRINT 3\n");
  // Column 10 holds the digit 2, which the 7 overwrites. The read returns the whole row, line
  // number included, though one character was typed.
  SetScreenCursor(in_, 2, 10);
  Type("7");
  Press(kLeft);
  Press(kLeft);  // Enter works from any column of the line
  Enter();
  EXPECT_EQ(ReadLine(), "20 PRINT 7");
}

TEST_F(ScreenEditorTest, BackspaceAndDeletePullTheLineLeft) {
  Type("ABCDEF");
  // Two steps left put the cursor on E. Backspace takes the D before it and pulls E along under
  // the cursor, where Delete removes it.
  Press(kLeft);
  Press(kLeft);
  Press(kBackspace);  // removes D
  Press(kDeleteKey);  // removes E
  Enter();
  EXPECT_EQ(ReadLine(), "ABCF");
}

TEST_F(ScreenEditorTest, BackspaceStopsAtTheInputStart) {
  Print("? ");
  Type("A");
  Press(kBackspace);
  // The cursor is already at the input start, column 3; going further would eat the prompt's
  // blank.
  Press(kBackspace);
  Type("B");
  Enter();
  EXPECT_EQ(ReadInput(), "B");
  EXPECT_EQ(Row(1), "? B");
}

TEST_F(ScreenEditorTest, BackspaceStopsAtAnInputStartPastAFullPromptRow) {
  for (int row : {1, 25}) {  // on the bottom row the typed text also scrolls the window
    SetScreenCursor(in_, row, 1);
    // The prompt fills 80 columns exactly, so the cursor waits past the edge and the input starts
    // in column 1 of the next row.
    std::string prompt = std::string(78, 'p') + "? ";
    Print(prompt);
    Type("A");
    Press(kBackspace);
    Press(kBackspace);
    Type("B");
    Enter();
    EXPECT_EQ(ReadInput(), "B");
    // From row 25, the wrap for A scrolls the prompt to row 24, and the line end after Enter
    // scrolls it to row 23.
    int promptRow = row == 25 ? 23 : 1;
    EXPECT_EQ(Row(promptRow), std::string(78, 'p') + "?");
    EXPECT_EQ(Row(promptRow + 1), "B");
  }
}

TEST_F(ScreenEditorTest, InsertModeMovesTheRestRightAndCursorKeysEndIt) {
  Type("ACD");
  // Two steps left reach C. B goes in before it, and the right key then steps from C to D; were
  // insert mode still on, the result would be ABCXD.
  Press(kLeft);
  Press(kLeft);
  Press(kInsertKey);
  Type("B");
  Press(kRight);  // switches insert mode off
  Type("X");      // overwrites D
  Enter();
  EXPECT_EQ(ReadLine(), "ABCX");
}

TEST_F(ScreenEditorTest, InsertAtTheEndOfAFullRowWrapsOntoANewRow) {
  Print("\r\nNEXT ROW");
  Press(kUp);
  Press(kHomeKey);
  // With row 1 exactly full, inserting two letters pushes two x off its end, and they need a row
  // of their own.
  for (int i = 0; i < 80; ++i) Type("x");
  Press(kHomeKey);
  Press(kInsertKey);
  Type("AB");
  Enter();
  std::string expected = "AB" + std::string(80, 'x');
  EXPECT_EQ(ReadLine(), expected);
  EXPECT_EQ(Row(3), "NEXT ROW");  // a row was inserted for the wrapped text
}

TEST_F(ScreenEditorTest, EscapeErasesTheWholeLogicalLine) {
  Type(std::string(90, 'Q'));
  // The cursor is in the second row here, yet both rows of the line are cleared.
  Press(kEscapeKey);
  EXPECT_EQ(Rows(1, 2), "\n\n");
  Type("OK");
  Enter();
  EXPECT_EQ(ReadLine(), "OK");
}

TEST_F(ScreenEditorTest, CtrlEndErasesToTheEndOfTheLine) {
  Type("HELLO WORLD");
  // Six steps left from column 12 reach the blank after HELLO, so " WORLD" is erased.
  for (int i = 0; i < 6; ++i) Press(kLeft);
  Press(kCtrlEnd);
  Enter();
  EXPECT_EQ(ReadLine(), "HELLO");
}

TEST_F(ScreenEditorTest, EndGoesToTheEndOfTheLogicalLine) {
  Type("ABC");
  Press(kHomeKey);
  Press(kEndKey);
  Type("D");
  Enter();
  EXPECT_EQ(ReadLine(), "ABCD");
}

TEST_F(ScreenEditorTest, WordMovesAndCtrlW) {
  Type("PRINT ALPHA, BETA");
  Press(kHomeKey);
  Press(CommandKey(key::kWordRight));  // to ALPHA
  Press(CommandKey(0x17));             // deletes "ALPHA, "
  Enter();
  EXPECT_EQ(ReadLine(), "PRINT BETA");
  Type("ONE TWO");
  // This lands on the T of TWO, which the 2 overwrites because insert mode is off.
  Press(CommandKey(key::kWordLeft));
  Type("2");
  Enter();
  EXPECT_EQ(ReadLine(), "ONE 2WO");
}

TEST_F(ScreenEditorTest, TabMovesToTheNextStopOrInsertsBlanks) {
  Type("AB");
  // Tab stops are 8 columns apart: from column 3 the cursor goes to column 9, leaving six blanks
  // before C.
  Press(CommandKey(0x09));
  Type("C");
  Enter();
  EXPECT_EQ(ReadLine(), "AB      C");
  Print("\x0C");
  Type("AB");
  Press(kHomeKey);
  Press(kInsertKey);
  // In insert mode Tab pushes the text along instead: from column 1, eight blanks go in before AB.
  Press(CommandKey(0x09));
  Enter();
  EXPECT_EQ(ReadLine(), "        AB");
}

TEST_F(ScreenEditorTest, BreakKeyCancelsTheLine) {
  Type("ABC");
  Press(kBreakKey);
  EXPECT_EQ(ReadLine(), "<break>");
  EXPECT_EQ(CursorRow(), 2);
}

TEST_F(ScreenEditorTest, FunctionKeyTypesItsString) {
  // The string's own Enter ends the read, so none is queued here.
  Press(Class80Key(key::kFunctionKey1 + 1));  // F2: "RUN" and Enter
  EXPECT_EQ(ReadLine(), "RUN");
}

TEST_F(ScreenEditorTest, AltLetterTypesAKeywordInDirectModeOnly) {
  Press(Class80Key('P'));
  Type("1");
  Enter();
  EXPECT_EQ(ReadLine(), "PRINT 1");
  // At an INPUT the same key adds nothing to the line.
  Press(Class80Key('P'));
  Type("1");
  Enter();
  EXPECT_EQ(ReadInput(), "1");
}

TEST_F(ScreenEditorTest, CtrlXAndCtrlYListNeighbouringLines) {
  StoreLines(3);
  Print("20 PRINT 2");
  PressThenEnter(0x18);  // Ctrl+X lists line 10 above
  EXPECT_EQ(ReadLine(), "10 PRINT 1");
  EXPECT_EQ(Rows(1, 3), "10 PRINT 1\n20 PRINT 2\n\n");
}

TEST_F(ScreenEditorTest, CtrlYListsTheFollowingLineBelow) {
  StoreLines(3);
  Print("20 PRINT 2\r\nOTHER");
  Press(kUp);
  PressThenEnter(0x19);
  EXPECT_EQ(ReadLine(), "30 PRINT 3");
  EXPECT_EQ(Rows(1, 3), "20 PRINT 2\n30 PRINT 3\nOTHER\n");
}

TEST_F(ScreenEditorTest, CtrlXOnTheFirstLineDoesNothing) {
  StoreLines(2);
  Print("10 PRINT 1");
  PressThenEnter(0x18);
  EXPECT_EQ(ReadLine(), "10 PRINT 1");
  EXPECT_EQ(Row(2), "");
}

TEST_F(ScreenEditorTest, PromptRowIsNotReadBack) {
  Print("Ok");
  // FFh after the text marks the row as a prompt, so Enter on it gives an empty line instead of
  // Ok.
  ConsoleWriteChar(in_, 0xFF);
  Print("\r\n");
  Press(kUp);
  Enter();
  EXPECT_EQ(ReadLine(), "");
}

TEST_F(ScreenEditorTest, EditShowsTheLineForChangeInPlace) {
  Run("10 PRINT 1");
  Run("EDIT 10");
  // EDIT leaves the cursor on the shown line; End moves it past the last character so that the new
  // text is appended.
  Press(CommandKey(key::kEnd));
  Type(":PRINT 2");
  Enter();
  EXPECT_EQ(ReadLine(), "10 PRINT 1:PRINT 2");
}

TEST_F(ScreenEditorTest, BreakAtInputStopsTheProgram) {
  Run("10 INPUT A");
  // The key must be queued before RUN, since Run does not return until the program has stopped.
  Press(kBreakKey);
  Run("RUN");
  EXPECT_NE(Rows(1, 4).find("Break in 10"), std::string::npos) << Rows(1, 4);
}

TEST_F(ScreenEditorTest, LongLineTypedOnTheBottomRowScrollsTheWindow) {
  FillToTheBottomRow();
  std::string line(100, 'L');
  Type(line);
  Enter();
  EXPECT_EQ(ReadLine(), line);
  // The wrap into a second row scrolls once and Enter once more, so R1 and R2 are gone.
  EXPECT_EQ(Row(1), "R3");
  EXPECT_EQ(Rows(23, 24), std::string(80, 'L') + "\n" + std::string(20, 'L') + "\n");
}

TEST_F(ScreenEditorTest, CtrlXOnTheBottomRowReusesThatRow) {
  StoreLines(2);
  FillToTheBottomRow();
  Print("20 PRINT 2");
  PressThenEnter(0x18);
  EXPECT_EQ(ReadLine(), "10 PRINT 1");
  EXPECT_EQ(Rows(23, 24), "R24\n10 PRINT 1\n");  // Enter then scrolled once more
}

TEST_F(ScreenEditorTest, CtrlYOnTheBottomRowScrollsUp) {
  StoreLines(2);
  FillToTheBottomRow();
  Print("10 PRINT 1");
  PressThenEnter(0x19);
  EXPECT_EQ(ReadLine(), "20 PRINT 2");
  EXPECT_EQ(Rows(22, 24), "R24\n10 PRINT 1\n20 PRINT 2\n");  // Enter then scrolled once more
}

TEST_F(ScreenEditorTest, CtrlABringsBackTheCurrentLine) {
  StoreLines(2);
  // This makes 20 the current line, which Ctrl+A lists with no number typed.
  Run("LIST 20");
  PressThenEnter(0x01);
  EXPECT_EQ(ReadLine(), "20 PRINT 2");
}

TEST_F(ScreenEditorTest, CtrlYAfterAMissingNumberListsTheNextGreaterLine) {
  StoreLines(2);
  Print("15 X");
  PressThenEnter(0x19);
  EXPECT_EQ(ReadLine(), "20 PRINT 2");
}

TEST_F(ScreenEditorTest, CtrlZErasesToTheEndOfTheWindowAndCtrlTTogglesTheKeyLine) {
  Print("AAAA\r\nBBBB\r\nCCCC");
  // The cursor goes from the end of CCCC to the end of BBBB, so Ctrl+Z spares BBBB and clears what
  // follows.
  Press(CommandKey(key::kCursorUp));
  Press(CommandKey(0x1A));
  Press(CommandKey(0x14));
  Enter();
  EXPECT_EQ(ReadLine(), "BBBB");
  EXPECT_EQ(Rows(1, 3), "AAAA\nBBBB\n\n");
  // The key line was off, so one Ctrl+T shows it.
  EXPECT_EQ(Row(25).substr(0, 5), "1LIST");
}

}  // namespace
}  // namespace okb
