/*
 * Runs lines through the statement loop and checks how a run ends or goes on: by an error, STOP,
 * the break key, CONT, a trap or the end of the program. The tests compare printed output and then
 * the fixed variables that hold the error line, the continue point and the trap state. Several of
 * them depend on state left by the line entered before, so the order of the Enter calls matters.
 * When standard input is redirected, a stop leaves by InterpreterExit instead of returning to
 * direct mode.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/control_variables.h"
#include "core/error_trap.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "exec_test_support.h"
#include "program/program_variables.h"

namespace okb {
namespace {

using StatementLoopTest = ExecTest;

TEST_F(StatementLoopTest, ProgramErrorsNameTheirLine) {
  Load("10 PRINT 1\n20 ERROR 5");
  EXPECT_EQ(Enter("RUN"), " 1 \nIllegal function call in 20\n");
  EXPECT_EQ(Enter("ERROR 5"), "Illegal function call\n");
  Load("10 ERROR 200");
  EXPECT_EQ(Enter("RUN"), "Unprintable error in 10\n");
}

TEST_F(StatementLoopTest, StopReportsBreakAndContContinuesAfterIt) {
  Load("10 PRINT 1\n20 STOP : PRINT 2\n30 PRINT 3");
  EXPECT_EQ(Enter("RUN"), " 1 \nBreak in 20\n");
  EXPECT_EQ(Enter("CONT"), " 2 \n 3 \n");
  EXPECT_EQ(Enter("STOP"), "Break\n");
}

// Presses the break key from another thread, as a front end does, once `line` has started
// program line `runningLine` (waiting for it keeps a loaded test run from pressing too early);
// with 0xFFFF it presses at once, since a break anywhere in a direct line stops it quietly.
std::string RunUntilBreak(ExecTest& test, const std::string& line, uint16_t runningLine = 0xFFFF) {
  // Wipes a line number left by an earlier run; otherwise the presser could see the awaited line
  // before this one has started.
  test.in_.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
  std::thread presser([&test, runningLine] {
    // If the line is never reached the key is pressed anyway after 60 seconds, so an endless
    // program fails the test and does not hang it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (test.in_.mem.Word(fv::CurrentLineNumber) != runningLine &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    test.machine_.PressBreakKey();
  });
  std::string output = test.Enter(line);
  // The thread uses test by reference and must be done before the caller enters another line,
  // which a late key press would stop.
  presser.join();
  return output;
}

TEST_F(StatementLoopTest, BreakKeyStopsARunningProgramAndContResumesIt) {
  Load("10 N = N + 1 : GOTO 10");
  EXPECT_EQ(RunUntilBreak(*this, "RUN", 10), "Break in 10\n");
  EXPECT_EQ(Word(fv::ContinueLineNumber), 10);
  EXPECT_EQ(RunUntilBreak(*this, "CONT", 10), "Break in 10\n");
  // The stack is empty after two breaks and a CONT, so neither leaves anything behind.
  EXPECT_EQ(FrameWord(0), 0);
}

TEST_F(StatementLoopTest, BreakKeyInADirectLoopIsQuiet) {
  EXPECT_EQ(RunUntilBreak(*this, "FOR I = 1 TO 2 STEP 0 : NEXT"), "");
  EXPECT_EQ(Word(fv::ContinueTextPointer), 0);
}

TEST_F(StatementLoopTest, ContAfterAnUntrappedErrorRunsTheFailingStatementAgain) {
  Load("10 PRINT \"A\"; : IF N = 0 THEN ERROR 5\n20 PRINT \"B\"");
  EXPECT_EQ(Enter("RUN"), "A\nIllegal function call in 10\n");
  EXPECT_EQ(Enter("N = 1"), "");
  EXPECT_EQ(Enter("CONT"), "B\n");
  EXPECT_EQ(Enter("CONT"), "");
  // Storing a program line takes the continue point away, while the assignment to N above left it
  // alone.
  Load("30 END");
  EXPECT_EQ(Enter("CONT"), "Can't continue\n");
}

TEST_F(StatementLoopTest, ErrorsRecordTheirNumberLineAndStatement) {
  Load("10 PRINT 1\n20 A = 1 : GOTO X");
  Enter("RUN");
  EXPECT_EQ(Word(fv::ErrorLineNumber), 20);
  EXPECT_EQ(Byte(fv::ErrorCode), kSyntaxError);
  // The recorded position is the colon before the failing GOTO, not the place inside it where the
  // X was met.
  EXPECT_EQ(Byte(Word(fv::ErrorTextPointer)), ':');
  EXPECT_EQ(Word(fv::ContinueTextPointer), Word(fv::ErrorTextPointer));
  EXPECT_EQ(Word(fv::CurrentEditLine), 20);
  Enter("ERROR 9");
  // An error in a direct line has FFFF as its line, but it leaves the edit line and the continue
  // line of the program error at 20.
  EXPECT_EQ(Word(fv::ErrorLineNumber), 0xFFFF);
  EXPECT_EQ(Word(fv::CurrentEditLine), 20);
  EXPECT_EQ(Word(fv::ContinueLineNumber), 20);
}

TEST_F(StatementLoopTest, ReraisedErrorNamesTheLineWhereItHappened) {
  Load("10 ON ERROR GOTO 100\n20 ERROR 13\n100 PRINT ERR\n110 ON ERROR GOTO 0");
  EXPECT_EQ(Enter("RUN"), " 13 \nType mismatch in 20\n");
  EXPECT_EQ(Word(fv::ErrorTrapLine), 0);
  EXPECT_EQ(Byte(fv::InErrorHandler), 0);
}

TEST_F(StatementLoopTest, WithStandardInputRedirectedAnUntrappedErrorEndsTheInterpreter) {
  in_.mem.SetByte(fv::StdinRedirected, 0xFF);
  Load("10 PRINT 1\n20 ERROR 5");
  // No expected exit code is -1, so a run that returns without throwing fails the checks below.
  int exitCode = -1;
  std::string report;
  try {
    Enter("RUN");
  } catch (const InterpreterExit& exit) {
    exitCode = exit.code;
    report = exit.hostReport;
  }
  // The console text leaves out the line number, which only the report for the host carries. Enter
  // stores this text in output_ before it passes the exception on.
  EXPECT_EQ(output_, " 1 \nIllegal function call");
  EXPECT_EQ(exitCode, kUntrappedErrorExitCode);
  EXPECT_EQ(report, "Illegal function call in 20");
  // In direct mode there is no line to name.
  try {
    Enter("ERROR 5");
  } catch (const InterpreterExit& exit) {
    report = exit.hostReport;
  }
  EXPECT_EQ(report, "Illegal function call");
}

TEST_F(StatementLoopTest, WithStandardInputRedirectedStopEndsTheInterpreterQuietly) {
  in_.mem.SetByte(fv::StdinRedirected, 0xFF);
  Load("10 STOP");
  int exitCode = -1;
  try {
    Enter("RUN");
  } catch (const InterpreterExit& exit) {
    exitCode = exit.code;
  }
  EXPECT_EQ(output_, "Break");
  // Unlike an untrapped error, STOP counts as a successful end.
  EXPECT_EQ(exitCode, 0);
}

TEST_F(StatementLoopTest, AnErrorDuringStartUpEndsTheInterpreter) {
  // FFFE in place of a line number marks the start-up phase, in which an error ends the
  // interpreter even though standard input is not redirected here.
  in_.mem.SetWord(fv::CurrentLineNumber, 0xFFFE);
  in_.textPointer = fv::DirectModeColon;
  in_.mem.SetByte(fv::DirectModeColon + 1, 0xFF);  // not a statement
  // RunStatements is called without Enter, so the test has to capture the output itself.
  testing::internal::CaptureStdout();
  EXPECT_THROW(RunStatements(in_), InterpreterExit);
  in_.machine.FlushStdout();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Syntax error\n");
}

TEST_F(StatementLoopTest, TraceShowsEachLineEntered) {
  Load("10 PRINT 1 : GOTO 30\n20 PRINT 2\n30 END");
  Enter("TRON");
  EXPECT_EQ(Enter("RUN"), "[10] 1 \n[30]\n");
  Enter("TROFF");
  EXPECT_EQ(Enter("RUN"), " 1 \n");
}

TEST_F(StatementLoopTest, JumpsRewriteLineNumbersAsPointersOnce) {
  Load("10 GOTO 30\n20 END\n30 END");
  // Four bytes of link and line number, the GOTO token and a blank come before the constant.
  uint16_t constant = static_cast<uint16_t>(Word(fv::ProgramTextStart) + 6);  // GOTO, blank
  EXPECT_EQ(Byte(constant), 0x0E);
  Enter("RUN");
  EXPECT_EQ(Byte(constant), 0x0D);
  EXPECT_EQ(Byte(fv::LinePointersInText), 0x0D);
  bool found;
  uint16_t line30 = FindLine(in_, 30, &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(Word(static_cast<uint16_t>(constant + 1)), line30 - 1);
  EXPECT_EQ(Enter("RUN"), "");
  EXPECT_EQ(Word(fv::ContinueLineNumber), 30);
}

TEST_F(StatementLoopTest, EndOfProgramInsideAHandlerIsNoResume) {
  Load("10 ON ERROR GOTO 100\n20 ERROR 5\n100 PRINT ERR; ERL");
  // Running off the end while the handler is still active is an error of its own, reported for the
  // last line run.
  EXPECT_EQ(Enter("RUN"), " 5  20 \nNo RESUME in 100\n");
}

}  // namespace
}  // namespace okb
