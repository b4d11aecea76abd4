// Direct mode and the lister on the emulated screen, typed at the keyboard.

#include "core/direct_mode.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "direct_mode_test_support.h"
#include "program/line_store.h"
#include "program/program_variables.h"

namespace okb {
namespace {

class DirectModeTest : public DirectModeScreenTest {};

TEST_F(DirectModeTest, ASyntaxErrorInAProgramLineOffersTheLineForEditing) {
  Run("10 X=5 Y");
  Type("RUN\r");
  // The cursor waits at the start of the offered line: typing over it corrects it.
  Type("10 X=5+1\r");
  RunDirectMode();
  EXPECT_EQ(ListedLine(10), "X=5+1");
  std::string screen = Rows(1, 8);
  EXPECT_NE(screen.find("RUN\nSyntax error in 10\nOk\n10 X=5+1\n"), std::string::npos) << screen;
}

TEST_F(DirectModeTest, ASyntaxErrorInADirectLineOffersNothing) {
  Run("10 PRINT 1");
  Type("X=5 Y\r");
  RunDirectMode();
  std::string screen = Rows(1, 6);
  EXPECT_NE(screen.find("X=5 Y\nSyntax error\nOk\nSYSTEM\n"), std::string::npos) << screen;
}

TEST_F(DirectModeTest, ASyntaxErrorInLineZeroOffersNothing) {
  Run("0 X=5 Y");
  Type("RUN\r");
  RunDirectMode();
  std::string screen = Rows(1, 6);
  EXPECT_NE(screen.find("RUN\nSyntax error in 0\nOk\nSYSTEM\n"), std::string::npos) << screen;
}

TEST_F(DirectModeTest, StoredLinesGetNoOkButStatementsDo) {
  Type("10 PRINT 7\r20 END\rRUN\r");
  RunDirectMode();
  EXPECT_EQ(Rows(1, 7), "Ok\n10 PRINT 7\n20 END\nRUN\n 7\nOk\nSYSTEM\n");
}

TEST_F(DirectModeTest, AutoModePromptsNumbersUntilTheyRunOut) {
  Run("65520 REM");
  in_.mem.SetWord(fv::AutoIncrement, 10);
  in_.mem.SetWord(fv::AutoNextLine, 65510);
  in_.mem.SetByte(fv::AutoModeActive, ' ');
  Type("PRINT 1\r");  // 65510 is offered with a blank: it is not there yet
  Enter();            // 65520* is offered: Enter keeps the line, and 65530 is past the end
  RunDirectMode();
  EXPECT_EQ(ListedLine(65510), "PRINT 1");
  EXPECT_EQ(ListedLine(65520), "REM");
  EXPECT_EQ(in_.mem[fv::AutoModeActive], 0);
  std::string screen = Rows(1, 6);
  EXPECT_NE(screen.find("65510 PRINT 1\n65520*\nSYSTEM\n"), std::string::npos) << screen;
}

TEST_F(DirectModeTest, EditShowsTheLineWithTheCursorAtItsStart) {
  Run("20 PRINT \"HELLO\"");
  Print("\r\n");
  Run("EDIT 20");
  int row = CursorRow();
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(Row(row), "20 PRINT \"HELLO\"");
}

TEST_F(DirectModeTest, ListingErasesWhatTheRowsHeldBefore) {
  Run("10 PRINT 1");
  Print("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\r\n");
  Print("\x0B");  // cursor home: the listing draws over the old text
  Run("LIST");
  EXPECT_EQ(Row(1), "10 PRINT 1");
}

}  // namespace
}  // namespace okb
