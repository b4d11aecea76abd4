// Which rows of the emulated screen a terminal one line shorter than the screen shows, and where.
#pragma once

#include <vector>

namespace okb {

// A terminal with a line fewer than the screen has rows (24 lines for the 25-row screen) shows
// the screen's last row, the function-key line, on its own last line whenever that row holds
// anything, and the rows above it through a window one row shorter. The window always holds
// the cursor row; where it could sit in two places, it takes the one that shows more rows with
// text (after CLS the top, after scrolling the bottom), and otherwise stays where it was, so a
// listing being edited stays still. With the key line off and its row empty, the rows above it
// are all shown. A terminal with enough lines shows every row in place.
struct TerminalView {
  int top = 0;              // the screen row (from 0) on the terminal's first line
  int bodyRows = 0;         // rows shown from `top` on
  bool pinLastRow = false;  // the screen's last row is on the line below them
  int screenRows = 0;

  // The terminal line that shows a screen row (from 0), or -1 when it is out of view.
  int LineOf(int screenRow) const;
  bool operator==(const TerminalView&) const = default;
};

// The fewest terminal lines that can show a screen of `screenRows` rows.
int TerminalLinesNeeded(int screenRows);

// The view for a terminal of `lines` lines (at least TerminalLinesNeeded), the cursor on
// `cursorRow` (from 0), which screen rows hold anything, and the `top` of the view shown before.
TerminalView ChooseTerminalView(int lines, int cursorRow, const std::vector<bool>& rowInUse,
                                int previousTop);

}  // namespace okb
