#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace okb {
namespace {

// The terminal front end driven through tmux by tests/console/terminal_test.py: editing a
// listed line in place, a line across two rows, F2 and the break key at an INPUT; on 24 lines
// a program typed, listed, edited and run with the key line in view, and pasted UTF-8 glyphs
// listed back; on 23 lines the message that the terminal is too small.
TEST(TerminalFrontEndTest, BehavesAsTypedAtAKeyboard) {
  std::string command =
      "python3 " OKBASIC_SOURCE_DIR "/tests/console/terminal_test.py " OKBASIC_BINARY;
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "tmux is not installed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace okb
