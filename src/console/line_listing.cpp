// Ctrl+X and Ctrl+Y: the line editor lists the program line before or after the one whose
// number starts the logical line under the cursor.
#include <algorithm>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "program/line_store.h"
#include "program/lister.h"
#include "program/program_protection.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"
#include "screen/screen_commands.h"
#include "screen/screen_model.h"

namespace okb::screen {

namespace {

// The line number at the start of the logical line under the cursor; false when there is
// none.
bool LineNumberOnScreen(Interp& in, uint16_t* number) {
  int row = LogicalLineFirstRow(in, Row(in));
  int column = Left(in);
  while (column <= Right(in) && ScreenCharAt(in, row, column) == ' ') ++column;
  uint32_t value = 0;
  int digits = 0;
  for (; column <= Right(in); ++column, ++digits) {
    uint8_t c = ScreenCharAt(in, row, column);
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > kHighestLineNumber) return false;
  }
  *number = static_cast<uint16_t>(value);
  return digits > 0;
}

int DecimalDigits(uint16_t value) {
  int digits = 1;
  while (value >= 10) {
    value = static_cast<uint16_t>(value / 10);
    ++digits;
  }
  return digits;
}

// Rows the listed form of `record` takes on the screen.
int ListedRows(Interp& in, uint16_t record) {
  int length = DecimalDigits(LineNumberOf(in, record)) + 1 + ExpandLine(in, record);
  int width = Right(in) - Left(in) + 1;
  return std::max(1, (length + width - 1) / width);
}

// Lists `record` starting at the start of `row` (already cleared) and leaves the cursor at the
// listed line's start.
void ListAt(Interp& in, uint16_t record, int row) {
  PlaceCursor(in, row, Left(in));
  int first = row;
  bool commands = in.mem[fv::ScreenCommandsEnabled] != 0;
  WriteListedText(in, record, true);
  SetScreenCommandsEnabled(in, commands);
  int end = Row(in);
  for (int r = first; r < end; ++r) SetRowFlags(in, r, RowFlags(in, r) | kRowContinues);
  SetRowFlags(in, end, RowFlags(in, end) & ~kRowContinues);
  // Output may have scrolled the window: the listed line ends on the cursor's row.
  first = std::max(Top(in), end - (ListedRows(in, record) - 1));
  SetScreenCursor(in, first, Left(in));
}

// Opens `count` empty rows above `row`, moving the rows from `row` down. When `row` is the
// window's bottom row it is cleared and used instead.
int OpenRowsAbove(Interp& in, int row, int count) {
  if (row >= Bottom(in)) {
    ClearRows(in, row, row);
    return row;
  }
  for (int i = 0; i < count; ++i) {
    if (row == Top(in)) {
      in.machine.MachScrollRegion(row, Bottom(in), false, Attribute(in));
      for (int r = Bottom(in); r > row; --r) {
        SetRowUsed(in, r, RowUsed(in, r - 1));
        SetRowFlags(in, r, RowFlags(in, r - 1));
      }
      EmptyRow(in, row);
    } else {
      InsertRowBelow(in, row - 1);
    }
  }
  return row;
}

}  // namespace

void ListLineAbove(Interp& in) {
  uint16_t number;
  if (IsProgramProtected(in) || !LineNumberOnScreen(in, &number)) return;
  uint16_t previous = 0;
  for (uint16_t record = in.mem.Word(fv::ProgramTextStart);
       LineLink(in, record) != 0 && LineNumberOf(in, record) < number;
       record = LineLink(in, record)) {
    previous = record;
  }
  if (previous == 0) return;
  int row = OpenRowsAbove(in, LogicalLineFirstRow(in, Row(in)), ListedRows(in, previous));
  ListAt(in, previous, row);
}

void ListLineBelow(Interp& in) {
  uint16_t number;
  if (IsProgramProtected(in) || !LineNumberOnScreen(in, &number)) return;
  bool found;
  uint16_t record = FindLine(in, number, &found);
  if (LineLink(in, record) == 0) return;
  if (found) {
    record = LineLink(in, record);
    if (LineLink(in, record) == 0) return;
  }
  int row = LogicalLineLastRow(in, Row(in));
  int rows = ListedRows(in, record);
  int added = row;
  for (int i = 0; i < rows; ++i) {
    int before = added;
    added = InsertRowBelow(in, added);
    if (added == before) --row;
  }
  ListAt(in, record, std::max(Top(in), added - rows + 1));
}

}  // namespace okb::screen
