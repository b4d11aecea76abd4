/*
 * Runs short BASIC programs to a STOP or an error, then reads the words the interpreter left at
 * its stack pointer. Index 0 of FrameWord is the marker of the newest frame and higher indexes go
 * towards older frames, down to a 0 word that closes the stack. Expected text positions are
 * counted from a line's record, whose first four bytes are the link and the line number. The last
 * test checks the DATA pointer by the same kind of address arithmetic.
 */
#include <gtest/gtest.h>

#include "core/control_flow.h"
#include "base/control_variables.h"
#include "base/fixed_variables.h"
#include "exec_test_support.h"
#include "program/line_store.h"

namespace okb {
namespace {

using ControlStackTest = ExecTest;

// The record of line `number`.
uint16_t Line(Interp& in, uint16_t number) {
  bool found;
  uint16_t record = FindLine(in, number, &found);
  // EXPECT_TRUE rather than ASSERT_TRUE, which googletest allows only in functions returning void.
  EXPECT_TRUE(found);
  return record;
}

TEST_F(ControlStackTest, IntegerForFrameLayout) {
  Load("10 FOR I% = 1 TO 5 STEP 2 : STOP\n20 NEXT I%");
  Enter("RUN");
  EXPECT_EQ(FrameWord(0) >> 8, kForFrameMarker);
  uint16_t line20 = Line(in_, 20);
  EXPECT_EQ(FrameWord(2), line20 + 4 + 2);  // after "NEXT "
  EXPECT_EQ(FrameWord(3), 0xFF01);          // integer, positive step
  // An integer FOR keeps its step in word 6 and its limit in word 7; a single spreads each over
  // two words, the step in 4 and 5 and the limit in 6 and 7.
  EXPECT_EQ(FrameWord(6), 2);
  EXPECT_EQ(FrameWord(7), 5);
  EXPECT_EQ(FrameWord(8), 10);
  EXPECT_EQ(Byte(FrameWord(9)), ':');
  EXPECT_EQ(Word(FrameWord(1)), 1);  // the variable holds the first value
  EXPECT_EQ(FrameWord(10), 0);       // the bottom marker
}

TEST_F(ControlStackTest, SingleForFrameLayout) {
  Load("10 FOR A = 2 TO 1 STEP -1 : STOP : NEXT");
  Enter("RUN");
  EXPECT_EQ(FrameWord(3), 0x01FF);  // single, negative step
  EXPECT_EQ(FrameWord(4), 0x0000);  // -1 as a single: 81 80 00 00 from the top byte down
  EXPECT_EQ(FrameWord(5), 0x8180);
  EXPECT_EQ(FrameWord(6), 0x0000);  // limit 1
  EXPECT_EQ(FrameWord(7), 0x8100);
}

TEST_F(ControlStackTest, ZeroStepHasItsOwnSign) {
  Load("10 FOR I% = 1 TO 5 STEP 0 : STOP : NEXT");
  Enter("RUN");
  // The low byte is 01 for a positive step, FF for a negative one and 02 for zero, so zero is not
  // treated as positive.
  EXPECT_EQ(FrameWord(3), 0xFF02);
}

TEST_F(ControlStackTest, GosubFrameLayout) {
  Load("10 GOSUB 30 : PRINT 1\n30 STOP");
  Enter("RUN");
  EXPECT_EQ(FrameWord(0) >> 8, kGosubFrameMarker);
  EXPECT_EQ(FrameWord(1), 0);
  EXPECT_EQ(FrameWord(2), 10);
  // The five bytes are the GOSUB token, a blank and the three-byte line number constant, so RETURN
  // resumes at the blank before the colon.
  EXPECT_EQ(FrameWord(3), Line(in_, 10) + 4 + 5);  // after the GOSUB's line number
  EXPECT_EQ(Byte(FrameWord(3)), ' ');
  EXPECT_EQ(FrameWord(4), 0);
}

TEST_F(ControlStackTest, WhileFrameLayoutAndReuse) {
  Load("10 WHILE 1 : STOP : WEND : PRINT 1");
  Enter("RUN");
  uint16_t first = in_.stackPointer;
  uint16_t line10 = Line(in_, 10);
  EXPECT_EQ(FrameWord(0), 0xB1B1);
  EXPECT_EQ(Byte(FrameWord(1)), ':');
  EXPECT_EQ(FrameWord(1), line10 + 4 + 13);  // the ":" after WEND
  EXPECT_EQ(FrameWord(2), line10 + 4 + 1);   // the stored "+" after WHILE
  EXPECT_EQ(FrameWord(3), 10);
  // The same WHILE entered again replaces its frame.
  Enter("GOTO 10");
  // Frames are pushed downwards, so a second WHILE frame would show as a lower stack pointer.
  EXPECT_EQ(in_.stackPointer, first);
}

TEST_F(ControlStackTest, ReturnDiscardsLoopsAboveItsFrame) {
  Load("10 GOSUB 20 : STOP\n20 FOR I = 1 TO 2 : WHILE 1 : RETURN : WEND : NEXT");
  Enter("RUN");
  // At RETURN the stack holds WHILE, FOR and GOSUB frames from the top; all three must go, which
  // leaves the 0 marker on top.
  EXPECT_EQ(FrameWord(0), 0);
}

TEST_F(ControlStackTest, ErrorsKeepFramesOfEarlierStatements) {
  Load("10 ON ERROR GOTO 100\n20 GOSUB 30\n30 FOR I = 1 TO 2 : ERROR 5\n40 NEXT\n100 STOP");
  Enter("RUN");
  EXPECT_EQ(FrameWord(0) >> 8, kForFrameMarker);
  // The FOR frame takes ten words, so the GOSUB frame below it starts at word 10.
  EXPECT_EQ(FrameWord(10) >> 8, kGosubFrameMarker);
}

TEST_F(ControlStackTest, OutOfMemoryLeavesOnlyTheBottomMarker) {
  Load("10 ON ERROR GOTO 100\n20 GOSUB 20\n100 STOP");
  Enter("RUN");
  EXPECT_EQ(Byte(fv::ErrorCode), 7);
  EXPECT_EQ(FrameWord(0), 0);
  EXPECT_EQ(in_.stackPointer, Word(fv::StackTop) - 2);
}

TEST_F(ControlStackTest, RestoreSetsTheDataPointer) {
  Load("10 RESTORE 30\n20 DATA 1\n30 DATA 2");
  Enter("RUN");
  // The pointer rests on the byte before the line's record, not on the record itself; without a
  // line number it is the byte before the whole program.
  EXPECT_EQ(Word(fv::DataPointer), Line(in_, 30) - 1);
  Enter("RESTORE");
  EXPECT_EQ(Word(fv::DataPointer), Word(fv::ProgramTextStart) - 1);
}

}  // namespace
}  // namespace okb
