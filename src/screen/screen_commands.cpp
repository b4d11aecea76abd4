// Edits of the logical line under the cursor and the cursor movements of the line editor.
#include "screen/screen_commands.h"

#include <algorithm>
#include <array>

#include "screen/console_variables.h"
#include "screen/screen_model.h"
#include "base/interp.h"

namespace okb {

namespace {

constexpr int kTabStop = 8;
constexpr int kMaxColumns = 80;
constexpr int kMaxRows = 26;

}  // namespace

namespace screen {

namespace {

// A logical line as one run of cells, row after row, each row Right-Left+1 wide.
struct LineCells {
  int first;
  int last;
  int width;
  int length;  // cells in use
  std::array<uint8_t, kMaxColumns * kMaxRows + 1> text;
};

void LoadLine(Interp& in, int row, LineCells* line) {
  line->first = LogicalLineFirstRow(in, row);
  line->last = LogicalLineLastRow(in, row);
  line->width = Right(in) - Left(in) + 1;
  line->length = (line->last - line->first) * line->width + RowUsed(in, line->last);
  for (int i = 0; i < line->length; ++i) {
    line->text[i] = ScreenCharAt(in, line->first + i / line->width, Left(in) + i % line->width);
  }
}

int CursorIndex(Interp& in, const LineCells& line) {
  int column = std::min(Column(in), Right(in) + 1);
  return (Row(in) - line.first) * line.width + column - Left(in);
}

// Writes cells `from`.. of the line back to the screen; `blanks` cells after the end are
// cleared. Rows are added below the line when the text has grown past its last row.
void StoreLine(Interp& in, LineCells* line, int from, int blanks) {
  int rowsNeeded = std::max(1, (line->length + line->width - 1) / line->width);
  while (line->last - line->first + 1 < rowsNeeded) {
    int previous = line->last;
    int cursorRow = Row(in);
    int added = InsertRowBelow(in, line->last);
    if (added == previous) {  // the window scrolled: every row of the line moved up
      --line->first;
      --previous;
      --cursorRow;
    }
    SetRowFlags(in, previous, RowFlags(in, previous) | kRowContinues);
    line->last = added;
    PlaceCursor(in, std::max(cursorRow, Top(in)), Column(in));
  }
  for (int i = from; i < line->length + blanks; ++i) {
    int row = line->first + i / line->width;
    if (row > line->last) break;
    WriteCell(in, row, Left(in) + i % line->width, i < line->length ? line->text[i] : ' ');
  }
  for (int row = line->first; row <= line->last; ++row) {
    int before = (row - line->first) * line->width;
    SetRowUsed(in, row, std::clamp(line->length - before, 0, line->width) + Left(in) - 1);
  }
}

// Places the cursor on cell `index` of the line.
void CursorToIndex(Interp& in, const LineCells& line, int index) {
  int row = line.first + index / line.width;
  int column = Left(in) + index % line.width;
  if (row > line.last) {
    row = line.last;
    column = Right(in) + 1;
  }
  PlaceCursor(in, row, column);
}

}  // namespace

void DeleteAtCursor(Interp& in) {
  LineCells line;
  LoadLine(in, Row(in), &line);
  int index = CursorIndex(in, line);
  if (index >= line.length) return;
  std::copy(line.text.begin() + index + 1, line.text.begin() + line.length,
            line.text.begin() + index);
  --line.length;
  StoreLine(in, &line, index, 1);
}

void DeleteCells(Interp& in, int count) {
  LineCells line;
  LoadLine(in, Row(in), &line);
  int index = CursorIndex(in, line);
  count = std::min(count, line.length - index);
  if (count <= 0) return;
  std::copy(line.text.begin() + index + count, line.text.begin() + line.length,
            line.text.begin() + index);
  line.length -= count;
  StoreLine(in, &line, index, count);
}

void InsertAtCursor(Interp& in, uint8_t c) {
  if (Column(in) > Right(in)) WrapCursor(in, true);
  LineCells line;
  LoadLine(in, Row(in), &line);
  int index = CursorIndex(in, line);
  if (line.length >= static_cast<int>(line.text.size()) - 1) return;
  if (index > line.length) {
    std::fill(line.text.begin() + line.length, line.text.begin() + index, ' ');
    line.length = index;
  }
  std::copy_backward(line.text.begin() + index, line.text.begin() + line.length,
                     line.text.begin() + line.length + 1);
  line.text[index] = c;
  ++line.length;
  StoreLine(in, &line, index, 0);
  CursorToIndex(in, line, line.length);
  NoteInputEnd(in);
  CursorToIndex(in, line, index + 1);
  SetRowFlags(in, Row(in), RowFlags(in, Row(in)) & ~kRowPromptMark);
}

void EraseToLineEnd(Interp& in) {
  int row = Row(in);
  int column = std::min(Column(in), Right(in) + 1);
  int last = LogicalLineLastRow(in, row);
  if (column <= Right(in)) BlankRowFrom(in, row, column);
  SetRowUsed(in, row, std::min(RowUsed(in, row), column - 1));
  SetRowFlags(in, row, RowFlags(in, row) & ~(kRowContinues | kRowLineFeed));
  for (int r = row + 1; r <= last; ++r) {
    BlankRowFrom(in, r, Left(in));
    EmptyRow(in, r);
  }
}

void EraseLogicalLine(Interp& in) {
  const DataArea& m = in.mem;
  int first = LogicalLineFirstRow(in, Row(in));
  int column = Left(in);
  if (m[fv::InputStartRow] >= first && m[fv::InputStartRow] <= LogicalLineLastRow(in, first)) {
    first = m[fv::InputStartRow];
    column = m[fv::InputStartColumn];
  }
  PlaceCursor(in, first, column);
  EraseToLineEnd(in);
}

void EraseToWindowEnd(Interp& in) {
  int row = Row(in);
  int column = std::min(Column(in), Right(in) + 1);
  if (column <= Right(in)) BlankRowFrom(in, row, column);
  SetRowUsed(in, row, std::min(RowUsed(in, row), column - 1));
  SetRowFlags(in, row, 0);
  ClearRows(in, row + 1, Bottom(in));
}

namespace {

bool IsWordChar(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Linear positions over the text window, row after row.
int WindowIndex(Interp& in) {
  int column = std::min(Column(in), Right(in));
  return (Row(in) - Top(in)) * (Right(in) - Left(in) + 1) + column - Left(in);
}
int WindowCells(Interp& in) {
  return (Bottom(in) - Top(in) + 1) * (Right(in) - Left(in) + 1);
}
uint8_t WindowChar(Interp& in, int index) {
  int width = Right(in) - Left(in) + 1;
  return ScreenCharAt(in, Top(in) + index / width, Left(in) + index % width);
}
void CursorToWindowIndex(Interp& in, int index) {
  int width = Right(in) - Left(in) + 1;
  PlaceCursor(in, Top(in) + index / width, Left(in) + index % width);
}

}  // namespace

int NextWordIndex(Interp& in) {
  int cells = WindowCells(in);
  int index = WindowIndex(in);
  while (index < cells && IsWordChar(WindowChar(in, index))) ++index;
  while (index < cells && !IsWordChar(WindowChar(in, index))) ++index;
  return index;
}

void WordRight(Interp& in) {
  int index = NextWordIndex(in);
  if (index < WindowCells(in)) CursorToWindowIndex(in, index);
}

void WordLeft(Interp& in) {
  int index = WindowIndex(in);
  while (index > 0 && !IsWordChar(WindowChar(in, index - 1))) --index;
  while (index > 0 && IsWordChar(WindowChar(in, index - 1))) --index;
  if (index > 0 || IsWordChar(WindowChar(in, 0))) CursorToWindowIndex(in, index);
}

void DeleteWord(Interp& in) {
  int target = NextWordIndex(in);
  int index = WindowIndex(in);
  // Never past the end of the logical line under the cursor.
  LineCells line;
  LoadLine(in, Row(in), &line);
  int remaining = line.length - CursorIndex(in, line);
  DeleteCells(in, std::min(target - index, remaining));
}

// ---- cursor movement ----

void CursorRight(Interp& in) {
  int column = Column(in) + 1;
  int row = Row(in);
  if (column > Right(in)) {
    if (row >= Bottom(in)) return;
    ++row;
    column = Left(in);
  }
  PlaceCursor(in, row, column);
}

void CursorLeft(Interp& in) {
  int column = std::min(Column(in), Right(in) + 1) - 1;
  int row = Row(in);
  if (column < Left(in)) {
    if (row <= Top(in)) return;
    --row;
    column = Right(in);
  }
  PlaceCursor(in, row, column);
}

void CursorUp(Interp& in) {
  if (Row(in) > Top(in)) PlaceCursor(in, Row(in) - 1, std::min(Column(in), Right(in)));
}

void CursorDown(Interp& in) {
  if (Row(in) < Bottom(in)) PlaceCursor(in, Row(in) + 1, std::min(Column(in), Right(in)));
}

void CursorToLineEnd(Interp& in) {
  int last = LogicalLineLastRow(in, Row(in));
  PlaceCursor(in, last, RowUsed(in, last) + 1);
}

namespace {

// Whether the cursor stands at the start of the input (or before it on the start row). A
// prompt that filled its row leaves the input start just past the right edge: the input then
// really begins at the left column of the next row.
bool AtInputStart(Interp& in, int row, int column) {
  const DataArea& m = in.mem;
  int startRow = m[fv::InputStartRow];
  int startColumn = m[fv::InputStartColumn];
  if (startRow == 0) return false;
  if (row == startRow && column <= startColumn) return true;
  return startColumn > Right(in) && row == startRow + 1 && column == Left(in);
}

}  // namespace

void Backspace(Interp& in) {
  int row = Row(in);
  int column = std::min(Column(in), Right(in) + 1);
  if (AtInputStart(in, row, column)) return;
  if (row == Top(in) && column == Left(in)) return;
  CursorLeft(in);
  DeleteAtCursor(in);
}

void TabForward(Interp& in) {
  int column = std::min(Column(in), Right(in) + 1);
  int target = ((column - 1) / kTabStop + 1) * kTabStop + 1;
  if (in.mem[fv::InsertMode] != 0) {
    for (int i = column; i < std::min(target, Right(in) + 1); ++i) InsertAtCursor(in, ' ');
    return;
  }
  if (target > Right(in)) {
    NextRow(in);
  } else {
    PlaceCursor(in, Row(in), target);
  }
}

// A line feed inside a line continues the logical line on the next row; right after a
// carriage return it only moves down.
void LineFeed(Interp& in) {
  int row = Row(in);
  if (!in.console.afterCarriageReturn) {
    SetRowFlags(in, row, RowFlags(in, row) | kRowContinues | kRowLineFeed);
  }
  NextRow(in);
}

void CarriageReturn(Interp& in) {
  int row = Row(in);
  SetRowFlags(in, row, RowFlags(in, row) & ~(kRowContinues | kRowLineFeed));
  PlaceCursor(in, row, Left(in));
}

void HomeCursor(Interp& in) {
  PlaceCursor(in, Top(in), Left(in));
}

}  // namespace screen
}  // namespace okb
