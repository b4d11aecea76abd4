/*
 * Checks what console output and the screen statements leave on the emulated screen: characters,
 * attributes, the cursor and the window variables. Text arrives either through Print, straight to
 * the console path, or through Run, which executes a direct-mode line and prints any error message
 * on the same screen. Later row numbers therefore depend on what earlier calls printed. Keys for
 * INKEY$ and INPUT$ have to be queued before the Run that reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/console_variables.h"
#include "screen/key_line.h"
#include "screen/screen_model.h"
#include "screen_test_support.h"

namespace okb {
namespace {

using ScreenOutputTest = ScreenTest;

TEST_F(ScreenOutputTest, ControlCharactersActOrShowAsGlyphs) {
  Print(
      "ABC\x1D"
      "X");  // 1Dh moves left
  EXPECT_EQ(Row(1), "ABX");
  Print("\x08\x1B");  // backspace and escape are shown as characters
  EXPECT_EQ(Row(1), "ABX\x08\x1B");
  Print("\x0C");  // clears the text window and homes the cursor
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(ScreenOutputTest, PrintChr12ClearsAndChr29MovesLeft) {
  Run("PRINT \"ABC\";CHR$(29);\"X\";CHR$(8)");
  EXPECT_EQ(Row(1), "ABX\x08");
  Run("PRINT CHR$(12);\"Y\"");
  EXPECT_EQ(Rows(1, 2), "Y\n\n");
}

TEST_F(ScreenOutputTest, CarriageReturnAloneOrWithLineFeedGivesOneNewLine) {
  // The line feed right after a carriage return adds nothing, so B and C are one row apart, not
  // two.
  Print("A\rB\r\nC");
  EXPECT_EQ(Rows(1, 4), "A\nB\nC\n\n");
}

TEST_F(ScreenOutputTest, LineFeedContinuesTheLogicalLine) {
  // A line feed without a carriage return starts a new row but keeps the logical line, so the read
  // returns both rows joined by it.
  Print("AB\nCD");
  EXPECT_EQ(Rows(1, 2), "AB\nCD\n");
  Enter();
  EXPECT_EQ(ReadLine(), "AB\nCD");
}

TEST_F(ScreenOutputTest, OutputWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
  // Thirty line ends from row 1 need six scrolls on 25 rows, which puts LINE7 at the top.
  for (int i = 1; i <= 30; ++i) Print("LINE" + std::to_string(i) + "\r\n");
  EXPECT_EQ(Row(1), "LINE7");
  EXPECT_EQ(Row(24), "LINE30");
  EXPECT_EQ(CursorRow(), 25);
  // 80 characters fill row 25; the other five wrap and scroll the full row up to 24.
  Print(std::string(85, 'W'));
  EXPECT_EQ(Row(24), std::string(80, 'W'));
  EXPECT_EQ(Row(25), "WWWWW");
}

TEST_F(ScreenOutputTest, ExactlyFullRowLeavesTheCursorPendingUntilTheNextCharacter) {
  Print(std::string(80, 'E'));
  EXPECT_EQ(CursorRow(), 1);
  // The pending cursor wraps for a character, not for a line end; wrapping at once would leave row
  // 2 blank and put X in row 3.
  Print("\r\nX");
  EXPECT_EQ(Rows(1, 3), std::string(80, 'E') + "\nX\n\n");
}

TEST_F(ScreenOutputTest, KeyLineTakesTheBottomRow) {
  KeyLineOn(in_);
  // The text window gives up its last row, which keeps scrolling away from the key line.
  EXPECT_EQ(in_.mem[fv::TextBottom], 24);
  // A key takes 8 columns, and the Enter in its string shows as the glyph 1Bh.
  EXPECT_EQ(Row(25).substr(0, 16), "1LIST   2RUN\x1B   ");
  // The key number has the normal attribute, its string reverse video.
  EXPECT_EQ(Attribute(25, 1), 0x07);
  EXPECT_EQ(Attribute(25, 2), 0x70);
  for (int i = 0; i < 30; ++i) Print("X\r\n");
  EXPECT_EQ(Row(25).substr(0, 5), "1LIST");  // scrolling leaves the key line alone
  KeyLineOff(in_);
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(in_.mem[fv::TextBottom], 25);
}

TEST_F(ScreenOutputTest, ClsAndScreenFunction) {
  Run("PRINT \"HELLO\"");
  Run("CLS");
  Run("A = SCREEN(1,1)");
  Run("PRINT A; CSRLIN; POS(0)");
  // " 32 " takes four columns and " 1 " three, so POS gives 8.
  EXPECT_EQ(Row(1), " 32  1  8");  // POS is taken after the items before it
  // Column 2 of row 1 now holds the 3 of 32, code 51; the third argument asks for its attribute
  // instead.
  Run("PRINT SCREEN(1,2); SCREEN(1,2,1)");
  EXPECT_EQ(Row(2), " 51  7");
}

TEST_F(ScreenOutputTest, LocatePlacesTheCursor) {
  Run("LOCATE 5,10:PRINT \"X\";:PRINT CSRLIN;POS(0)");
  // X is in column 10 and " 5 " in 11 to 13, so POS gives 14.
  EXPECT_EQ(Row(5), "         X 5  14");
}

TEST_F(ScreenOutputTest, LocateOnTheKeyLineRowNeedsKeyOff) {
  KeyLineOn(in_);
  // While the key line is shown, row 25 is outside the text window.
  Run("LOCATE 25,1");
  EXPECT_NE(Rows(1, 3).find("Illegal function call"), std::string::npos);
  KeyLineOff(in_);
  Run("CLS:LOCATE 25,1:PRINT \"Z\";");
  EXPECT_EQ(Row(24), "Z");  // the line end after the direct line scrolled it up
}

TEST_F(ScreenOutputTest, LocateHidesTheCursorWithoutMovingIt) {
  Run("LOCATE 3,4:LOCATE ,,0:PRINT CSRLIN;POS(0)");
  EXPECT_EQ(Row(3), "    3  7");
  EXPECT_EQ(in_.mem[fv::CursorVisible], 0);
}

TEST_F(ScreenOutputTest, ColorSetsTheAttributeOfLaterText) {
  Run("COLOR 14,1:PRINT \"C\";:COLOR 7,0");
  // Background 1 is the high nibble, foreground 14 (0Eh) the low one.
  EXPECT_EQ(Attribute(1, 1), 0x1E);
  Run("COLOR 32");
  EXPECT_NE(Rows(1, 4).find("Illegal function call"), std::string::npos);
}

TEST_F(ScreenOutputTest, PaletteOutOfRange) {
  Run("PALETTE 16,1");
  EXPECT_NE(Rows(1, 2).find("Illegal function call"), std::string::npos);
}

TEST_F(ScreenOutputTest, ViewPrintLimitsScrolling) {
  Run("PRINT \"TOP\"");
  Run("VIEW PRINT 3 TO 5");
  for (int i = 1; i <= 6; ++i) Run("PRINT " + std::to_string(i));
  // The window has three rows and the last line end leaves row 5 blank, so 5 and 6 remain; TOP
  // lies outside and stays.
  EXPECT_EQ(Rows(1, 6), "TOP\n\n 5\n 6\n\n\n");
  Run("VIEW PRINT 0 TO 5");
  // The refused statement leaves the old window in force.
  EXPECT_EQ(in_.mem[fv::TextTop], 3);
}

TEST_F(ScreenOutputTest, WidthFortyColumns) {
  Run("WIDTH 40");
  EXPECT_EQ(in_.mem[fv::ScreenColumns], 40);
  Run("PRINT STRING$(45,\"A\")");
  EXPECT_EQ(Rows(1, 2), std::string(40, 'A') + "\nAAAAA\n");
  Run("WIDTH 81");
  EXPECT_NE(Rows(1, 5).find("Illegal function call"), std::string::npos);
}

TEST_F(ScreenOutputTest, KeyListShowsTheStrings) {
  // Row drops the trailing blank of F1's string.
  Run("KEY LIST");
  EXPECT_EQ(Row(1), "F1 LIST");
  EXPECT_EQ(Row(2), "F2 RUN\x1B");
  EXPECT_EQ(Row(10), "F10 SCREEN 0,0,0\x1B");
}

TEST_F(ScreenOutputTest, InputStringWaitsForKeysWithoutEcho) {
  // INPUT$ waits for three characters, so they must already be queued; none is left for INKEY$
  // afterwards.
  Type("xyz");
  Run("A$ = INPUT$(3)");
  EXPECT_EQ(Row(1), "");
  Run("PRINT A$; LEN(INKEY$)");
  EXPECT_EQ(Row(1), "xyz 0");
}

TEST_F(ScreenOutputTest, InkeyGivesFunctionKeyStringsOneCharacterPerCall) {
  Press(Class80Key(key::kFunctionKey1));  // "LIST "
  // One key press serves several INKEY$ calls, here three of its five characters.
  Run("A$ = INKEY$ + INKEY$ + INKEY$: PRINT A$");
  EXPECT_EQ(Row(1), "LIS");
}

// Esc is CHR$(27) to a program; Alt+letter and a function key with no string give CHR$(0) and
// the key's scan code.
TEST_F(ScreenOutputTest, InkeyAndInputStringGiveEscAndKeysWithoutCharacters) {
  Press(kEscapeKey);
  Press(Class80Key('A'));
  Press(Class80Key('Z'));
  Run("KEY 1, \"\": KEY 10, \"\"");
  Press(Class80Key(key::kFunctionKey1));
  Press(Class80Key(key::kFunctionKey1 + 9));
  // A pass prints the length and the last character's code: Esc gives 1 and 27, Alt+A 2 and its
  // scan code 30, F10 2 and 68.
  Run("FOR I = 1 TO 5: K$ = INKEY$: PRINT LEN(K$); ASC(RIGHT$(K$, 1));: NEXT");
  EXPECT_EQ(Row(1), " 1  27  2  30  2  44  2  59  2  68");
  Press(kEscapeKey);
  Run("PRINT ASC(INPUT$(1))");
  EXPECT_EQ(Row(2), " 27");
}

// In direct mode Alt+letter types its keyword, and Esc erases the line.
TEST_F(ScreenOutputTest, DirectModeKeepsAltKeywordsAndEsc) {
  Press(Class80Key('P'));
  Type("1");
  Press(kEscapeKey);
  Press(Class80Key('P'));
  Type("2");
  Enter();
  EXPECT_EQ(ReadLine(), "PRINT 2");
}

TEST_F(ScreenOutputTest, ScreenStatementChecksItsList) {
  Run("SCREEN 0");
  Run("SCREEN ,,,");
  Run("SCREEN 3");
  // SCREEN 0 is accepted silently; the messages come from the empty list and from mode 3.
  EXPECT_EQ(Rows(1, 2), "Illegal function call\nIllegal function call\n");
}

TEST_F(ScreenOutputTest, WidthForms) {
  Run("PRINT \"KEEP\": WIDTH 80, 25: WIDTH ,25");  // the same geometry: nothing happens
  EXPECT_EQ(Row(1), "KEEP");
  Run("WIDTH \"SCRN:\", 40");
  EXPECT_EQ(in_.mem[fv::ScreenColumns], 40);
  // A real change of width clears the screen, so KEEP is gone.
  EXPECT_EQ(Row(1), "");
  // KYBD: sets the screen width too, while CONS: and a file name are refused below.
  Run("WIDTH \"KYBD:\", 80: PRINT POS(0)");
  EXPECT_EQ(in_.mem[fv::ScreenColumns], 80);
  Run("WIDTH \"CONS:\", 80");
  Run("WIDTH \"A.TXT\", 80");
  Run("WIDTH 80, 26");
  EXPECT_EQ(Rows(2, 4), "Bad file mode\nBad file name\nIllegal function call\n");
}

}  // namespace
}  // namespace okb
