// Which rows of the emulated screen a terminal one line shorter than the screen shows, and where.
#include "host/terminal_view.h"

#include <algorithm>

namespace okb {

// Maps screen rows to terminal lines through a window of bodyRows rows from top, with the last
// screen row optionally pinned below it. ChooseTerminalView picks the window, and LineOf gives -1
// for a hidden row.
int TerminalView::LineOf(int screenRow) const {
  if (pinLastRow && screenRow == screenRows - 1) return bodyRows;
  if (screenRow < top || screenRow >= top + bodyRows) return -1;
  return screenRow - top;
}

int TerminalLinesNeeded(int screenRows) {
  return std::max(screenRows - 1, 1);
}

TerminalView ChooseTerminalView(int lines, int cursorRow, const std::vector<bool>& rowInUse,
                                int previousTop) {
  TerminalView view;
  int screenRows = static_cast<int>(rowInUse.size());
  view.screenRows = screenRows;
  if (lines >= screenRows) {
    view.bodyRows = screenRows;
    return view;
  }
  int lastRow = screenRows - 1;
  view.pinLastRow = rowInUse[lastRow] || cursorRow == lastRow;
  view.bodyRows = view.pinLastRow ? lines - 1 : lines;
  int lowest = 0;
  // The window stops short of the last row: with 25 rows on 24 lines, pinning leaves 23 body rows
  // and top may be 0 or 1.
  int highest = lastRow - view.bodyRows;
  if (cursorRow < lastRow) {
    lowest = std::max(lowest, cursorRow - view.bodyRows + 1);
    highest = std::min(highest, cursorRow);
  }
  auto rowsWithText = [&](int top) {
    int count = 0;
    for (int row = top; row < top + view.bodyRows; ++row) count += rowInUse[row];
    return count;
  };
  int best = std::clamp(previousTop, lowest, highest);
  for (int top = lowest; top <= highest; ++top) {
    // Only a strictly better count moves the window, so ties keep the previous top where the
    // cursor allows it.
    if (rowsWithText(top) > rowsWithText(best)) best = top;
  }
  view.top = best;
  return view;
}

}  // namespace okb
