// An error or a break that ends a run with redirected input closes every file on the way out,
// even when one of them fails on its last write, and such a failure never ends as a success.

#include <gtest/gtest.h>

#include <string>

#include "exec_test_support.h"

namespace okb {
namespace {

using ErrorExitTest = ScratchDriveTest;

TEST_F(ErrorExitTest, AFailedCloseOnTheWayOutClosesTheOthersAndFailsTheRun) {
  struct Case {
    const char* stop;
    const char* report;
  };
  for (const Case& c : {Case{"ERROR 5", "Illegal function call; Disk full while closing files"},
                        Case{"STOP", "Disk full while closing files"}}) {
    Enter("OPEN \"O\",#1,\"ONE\":PRINT #1,\"one\":OPEN \"O\",#2,\"TWO\":PRINT #2,\"two\"");
    in_.mem.SetByte(fv::StdinRedirected, 0xFF);
    // Files close from the highest number down: TWO's last write finds the disk full.
    dos_.FailWriteNumber(1);
    try {
      Enter(c.stop);
      ADD_FAILURE() << c.stop << " did not end the run";
    } catch (const InterpreterExit& exit) {
      EXPECT_EQ(exit.code, 1) << c.stop;
      EXPECT_EQ(exit.hostReport, c.report) << c.stop;
    }
    dos_.FailWriteNumber(0);
    in_.mem.SetByte(fv::StdinRedirected, 0);
    EXPECT_EQ(Get("ONE"), "one\r\n\x1A") << c.stop;
    EXPECT_EQ(Enter("PRINT #1,1"), "\nBad file mode\n") << c.stop;
  }
}

}  // namespace
}  // namespace okb
