// The rows a terminal shorter than the screen shows, as the cursor moves about the screen.
#include "host/terminal_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace okb {
namespace {

// A 25-row screen with text on rows first..last (from 0) and the key line on or off.
std::vector<bool> Screen(int first, int last, bool keyLine) {
  // The key line flag is stored last and decides row 24 by itself, even if the range reaches it.
  // Rows past 24 would be outside the vector.
  std::vector<bool> inUse(25, false);
  for (int row = first; row <= last; ++row) inUse[row] = true;
  inUse[24] = keyLine;
  return inUse;
}

TEST(TerminalViewTest, TallEnoughTerminalShowsEveryRowInPlace) {
  TerminalView view = ChooseTerminalView(40, 24, Screen(0, 23, true), 0);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(view.LineOf(row), row);
}

TEST(TerminalViewTest, ShortTerminalKeepsTheKeyLineAndTheCursorRowInView) {
  struct Case {
    const char* what;
    int cursorRow;
    std::vector<bool> rowInUse;
    int previousTop;
    int top;
    bool pinned;
  };
  const Case cases[] = {
      {"typing at the bottom", 23, Screen(0, 22, true), 0, 1, true},
      {"after CLS", 1, Screen(0, 0, true), 1, 0, true},
      {"editing a full screen", 10, Screen(0, 23, true), 1, 1, true},
      {"editing a full screen, window at the top", 10, Screen(0, 23, true), 0, 0, true},
      {"cursor at the top of a full screen", 0, Screen(0, 23, true), 1, 0, true},
      {"on the key line itself", 24, Screen(0, 23, true), 1, 1, true},
      {"a program writing on the last row", 24, Screen(0, 23, false), 0, 0, true},
      {"key line off and its row empty", 23, Screen(0, 23, false), 1, 0, false},
  };
  for (const Case& c : cases) {
    TerminalView view = ChooseTerminalView(24, c.cursorRow, c.rowInUse, c.previousTop);
    EXPECT_EQ(view.top, c.top) << c.what;
    EXPECT_EQ(view.pinLastRow, c.pinned) << c.what;
    EXPECT_GE(view.LineOf(c.cursorRow), 0) << c.what;
    EXPECT_LT(view.LineOf(c.cursorRow), 24) << c.what;
    if (c.pinned) {
      EXPECT_EQ(view.LineOf(24), 23) << c.what;
    }
  }
}

TEST(TerminalViewTest, NeedsOneLineFewerThanTheScreenHasRows) {
  EXPECT_EQ(TerminalLinesNeeded(25), 24);
}

}  // namespace
}  // namespace okb
