// The screen model: the text window, the cursor, the row table and the screen writer.
#include "screen/screen_model.h"

#include <algorithm>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "screen/console_variables.h"
#include "screen/key_line.h"
#include "screen/screen_commands.h"

namespace okb {

namespace {

// Maintains a text window over the machine's screen: cursor, window edges and input markers live
// in interpreter memory, next to a row table that says how far each row is used and whether it
// continues on the next. Characters enter through ScreenPutChar or ScreenTypeChar, which run a
// command or draw a cell, update the table and then show the cursor. Continuation flags join rows
// into logical lines, which ReadLogicalLine copies back from the screen into a buffer.
// ResetScreenModel must set the geometry before the other routines can rely on it.
constexpr int kMaxColumns = 80;
constexpr int kMaxRows = 26;

// Rows count from 1 and take two bytes each, the last used column and then the flags, so row 3
// starts at offset 4.
uint16_t RowEntry(int row) {
  return static_cast<uint16_t>(fv::RowTable + (row - 1) * 2);
}

}  // namespace

namespace screen {

// ---- geometry and row table ----

int Top(Interp& in) {
  return in.mem[fv::TextTop];
}
int Bottom(Interp& in) {
  return in.mem[fv::TextBottom];
}
int Left(Interp& in) {
  return in.mem[fv::TextLeft];
}
int Right(Interp& in) {
  return in.mem[fv::TextRight];
}
int Row(Interp& in) {
  return in.mem[fv::CursorRow];
}
int Column(Interp& in) {
  return in.mem[fv::CursorColumn];
}
uint8_t Attribute(Interp& in) {
  return in.mem[fv::TextAttribute];
}

int RowUsed(Interp& in, int row) {
  return in.mem[RowEntry(row)];
}
uint8_t RowFlags(Interp& in, int row) {
  return in.mem[Offset(RowEntry(row), 1)];
}
void SetRowUsed(Interp& in, int row, int used) {
  in.mem[RowEntry(row)] = static_cast<uint8_t>(used);
}
void SetRowFlags(Interp& in, int row, uint8_t flags) {
  in.mem[Offset(RowEntry(row), 1)] = flags;
}
void EmptyRow(Interp& in, int row) {
  SetRowUsed(in, row, 0);
  SetRowFlags(in, row, 0);
}

// Changes the stored position and leaves the machine's cursor alone until ShowScreenCursor runs.
// Column Right+1 is a legal value: it means the row is full and the wrap is still pending.
void PlaceCursor(Interp& in, int row, int column) {
  in.mem[fv::CursorRow] = static_cast<uint8_t>(row);
  in.mem[fv::CursorColumn] = static_cast<uint8_t>(column);
}

void WriteCell(Interp& in, int row, int column, uint8_t c) {
  in.machine.MachWriteScreenChar(c, Attribute(in), row, column);
}

// Extends the furthest input position to the cursor.
void NoteInputEnd(Interp& in) {
  const DataArea& m = in.mem;
  int row = Row(in);
  int column = Column(in);
  // Compares the row first and the column on equal rows, so moving the cursor back does not
  // shorten the input.
  if (row > m[fv::InputEndRow] || (row == m[fv::InputEndRow] && column > m[fv::InputEndColumn])) {
    m[fv::InputEndRow] = static_cast<uint8_t>(row);
    m[fv::InputEndColumn] = static_cast<uint8_t>(column);
  }
}

void ClearRows(Interp& in, int first, int last) {
  if (first > last) return;
  in.machine.MachClearRegion(first, last, Attribute(in));
  for (int row = first; row <= last; ++row) EmptyRow(in, row);
}

// Blanks columns `from`..Right of `row` without touching the row table.
void BlankRowFrom(Interp& in, int row, int from) {
  for (int column = from; column <= Right(in); ++column) WriteCell(in, row, column, ' ');
}

// Scrolls the text window up one row; the row table and the input markers move with it.
void ScrollWindowUp(Interp& in) {
  const DataArea& m = in.mem;
  int top = Top(in);
  int bottom = Bottom(in);
  in.machine.MachScrollRegion(top, bottom, true, Attribute(in));
  // Goes from top to bottom so that each entry is read before it is overwritten. The cursor is not
  // moved here; callers have to place it.
  for (int row = top; row < bottom; ++row) {
    SetRowUsed(in, row, RowUsed(in, row + 1));
    SetRowFlags(in, row, RowFlags(in, row + 1));
  }
  EmptyRow(in, bottom);
  // Markers follow their text up. An input start already on the top row has lost the text before
  // it, so it stays there and restarts at the left column. Row 0 means no input start and is left
  // as it is.
  for (uint16_t marker : {fv::InputStartRow, fv::InputEndRow}) {
    if (m[marker] > top) {
      --m[marker];
    } else if (marker == fv::InputStartRow && m[marker] != 0) {
      m[fv::InputStartColumn] = static_cast<uint8_t>(Left(in));
    }
  }
}

// Opens an empty row below `row` by moving the rows under it down (the bottom row is lost).
// At the bottom of the window the window scrolls up instead; returns the new row's number.
int InsertRowBelow(Interp& in, int row) {
  int bottom = Bottom(in);
  // In this case the result is not greater than `row`, which is how StoreLine notices that its
  // line moved up.
  if (row >= bottom) {
    ScrollWindowUp(in);
    return bottom;
  }
  in.machine.MachScrollRegion(row + 1, bottom, false, Attribute(in));
  // Copies from the bottom upwards so that no entry is overwritten before it is read. With row 5
  // and bottom 24, rows 6 to 23 become 7 to 24.
  for (int r = bottom; r > row + 1; --r) {
    SetRowUsed(in, r, RowUsed(in, r - 1));
    SetRowFlags(in, r, RowFlags(in, r - 1));
  }
  EmptyRow(in, row + 1);
  const DataArea& m = in.mem;
  for (uint16_t marker : {fv::InputStartRow, fv::InputEndRow}) {
    if (m[marker] > row && m[marker] < bottom) ++m[marker];
  }
  return row + 1;
}

// Moves the cursor to the start of the next row, scrolling at the bottom of the window.
void NextRow(Interp& in) {
  int row = Row(in);
  if (row >= Bottom(in)) {
    ScrollWindowUp(in);
  } else {
    ++row;
  }
  PlaceCursor(in, row, Left(in));
}

// The cursor sits past the right edge: the logical line continues on the next row. While a
// line is edited, a row that belonged to another line is not taken over: a fresh row is
// opened instead.
void WrapCursor(Interp& in, bool editing) {
  int row = Row(in);
  // Must be read before the next statement sets the flag, or an edited line would appear to own
  // the next row already and overwrite it.
  bool continued = RowFlags(in, row) & kRowContinues;
  // The flags are set before a row is opened because a scroll carries them up with the row.
  // Clearing the line-feed flag keeps ReadLogicalLine from inserting a newline at a plain wrap.
  SetRowFlags(in, row, static_cast<uint8_t>((RowFlags(in, row) | kRowContinues) & ~kRowLineFeed));
  if (editing && !continued) {
    PlaceCursor(in, InsertRowBelow(in, row), Left(in));
  } else {
    NextRow(in);
  }
}

// Writes a visible character at the cursor and advances it.
void PutVisible(Interp& in, uint8_t c, bool editing) {
  // The wrap is delayed until another character arrives: filling column 80 of 80 leaves the cursor
  // at 81 without scrolling. Row and column are fetched afterwards because the wrap changes both.
  if (Column(in) > Right(in)) WrapCursor(in, editing);
  int row = Row(in);
  int column = Column(in);
  WriteCell(in, row, column, c);
  // Overwriting inside the used part must not shorten the row.
  if (RowUsed(in, row) < column) SetRowUsed(in, row, column);
  // Typing on a prompt row makes it input; with the mark still set, ReadLogicalLine would skip it.
  if (editing) SetRowFlags(in, row, RowFlags(in, row) & ~kRowPromptMark);
  PlaceCursor(in, row, column + 1);
  NoteInputEnd(in);
}

}  // namespace screen

using namespace screen;

uint8_t ScreenCharAt(Interp& in, int row, int column) {
  uint8_t c;
  uint8_t attribute;
  in.machine.MachReadScreenChar(row, column, &c, &attribute);
  return c;
}

// ---- logical lines ----

int LogicalLineFirstRow(Interp& in, int row) {
  while (row > Top(in) && (RowFlags(in, row - 1) & kRowContinues)) --row;
  return row;
}

// A row's flag links it to the row below, so this search tests the row itself while the search for
// the first row tests the one above. Both stop at the window edges.
int LogicalLineLastRow(Interp& in, int row) {
  while (row < Bottom(in) && (RowFlags(in, row) & kRowContinues)) ++row;
  return row;
}

void ClearTextWindow(Interp& in) {
  ClearRows(in, Top(in), Bottom(in));
  HomeCursor(in);
  // An active input start would point at erased text, so it moves to the top left corner; 0 stays
  // 0.
  if (in.mem[fv::InputStartRow] != 0) {
    in.mem[fv::InputStartRow] = static_cast<uint8_t>(Top(in));
    in.mem[fv::InputStartColumn] = static_cast<uint8_t>(Left(in));
  }
}

void ClearRowTable(Interp& in) {
  for (int row = 1; row <= fv::kRowTableEntries; ++row) EmptyRow(in, row);
}

// ---- the writer ----

namespace {

// Tab (0x09) is absent because TabForward inserts blanks in insert mode, and 0x12 because it
// toggles the mode itself. 0x01 has no action in RunCommand but still ends insert mode.
bool SwitchesInsertOff(uint8_t code) {
  switch (code) {
    case 0x01:
    case 0x02:
    case 0x05:
    case 0x06:
    case 0x07:
    case 0x0B:
    case 0x0C:
    case 0x0E:
    case 0x15:
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x1F:
      return true;
    default:
      return false;
  }
}

// The beep of BEEP: 800 Hz for a quarter of a second, played in the background.
void Beep(Interp& in) {
  constexpr int kBeepFrequency = 800;
  constexpr uint16_t kBeepDuration = 100;  // 1/400 s units
  in.machine.MachSound(1, kBeepFrequency, kBeepDuration, false);
}

// Expects c below 0x20, which the caller checks first, so the last test means 0x1C to 0x1F. Other
// control codes, such as 0x08, are drawn as characters in output mode.
bool IsOutputCommand(uint8_t c) {
  return c == 0x07 || (c >= 0x09 && c <= 0x0D) || c >= 0x1C;
}

// Performs control code `code`; codes without an action do nothing.
void RunCommand(Interp& in, uint8_t code) {
  if (SwitchesInsertOff(code)) in.mem[fv::InsertMode] = 0;
  switch (code) {
    case 0x07:
      Beep(in);
      break;
    case 0x08:
      Backspace(in);
      break;
    case 0x09:
      TabForward(in);
      break;
    case 0x0A:
      LineFeed(in);
      break;
    case 0x0B:
      HomeCursor(in);
      break;
    case 0x0C:
      ClearTextWindow(in);
      break;
    case 0x0D:
      CarriageReturn(in);
      break;
    case 0x0E:
      CursorToLineEnd(in);
      break;
    case 0x05:
      EraseToLineEnd(in);
      break;
    case 0x15:
      EraseLogicalLine(in);
      break;
    case 0x1A:
      EraseToWindowEnd(in);
      break;
    case 0x17:
      DeleteWord(in);
      break;
    case 0x18:
      ListLineAbove(in);
      break;
    case 0x19:
      ListLineBelow(in);
      break;
    case 0x02:
      WordLeft(in);
      break;
    case 0x06:
      WordRight(in);
      break;
    case 0x12:
      in.mem[fv::InsertMode] ^= 1;
      break;
    case 0x7F:
      DeleteAtCursor(in);
      break;
    case 0x14:
      SetKeyLineShown(in, in.mem[fv::FunctionKeyLineShown] == 0);
      break;
    case 0x1C:
      CursorRight(in);
      break;
    case 0x1D:
      CursorLeft(in);
      break;
    case 0x1E:
      CursorUp(in);
      break;
    case 0x1F:
      CursorDown(in);
      break;
    default:
      break;
  }
}

}  // namespace

void ScreenPutChar(Interp& in, uint8_t c, ScreenWriteMode mode) {
  switch (mode) {
    case ScreenWriteMode::kOutput:
      if (c < 0x20 && IsOutputCommand(c)) {
        RunCommand(in, c);
      } else {
        PutVisible(in, c, false);
      }
      break;
    case ScreenWriteMode::kEditing:
      if (c < 0x20 || c == 0x7F) {
        RunCommand(in, c);
      } else {
        PutVisible(in, c, true);
      }
      break;
  }
  // Set after the command has run, so LineFeed still sees the previous character. In CR LF the
  // feed just moves down, while a lone LF joins the two rows into one logical line.
  in.console.afterCarriageReturn = c == '\r';
  ShowScreenCursor(in);
}

// Control codes are not interpreted here; each byte is inserted or drawn as a character.
void ScreenTypeChar(Interp& in, uint8_t c) {
  if (in.mem[fv::InsertMode] != 0) {
    InsertAtCursor(in, c);
  } else {
    PutVisible(in, c, true);
  }
  in.console.afterCarriageReturn = false;
  ShowScreenCursor(in);
}

void MarkCursorRow(Interp& in) {
  int row = Row(in);
  SetRowFlags(in, row, RowFlags(in, row) | kRowPromptMark);
}

void SetScreenCursor(Interp& in, int row, int column) {
  PlaceCursor(in, row, column);
  ShowScreenCursor(in);
}

void ShowScreenCursor(Interp& in) {
  bool visible = in.mem[fv::CursorVisible] != 0 || in.mem[fv::ScreenCommandsEnabled] != 0;
  // The stored column may be Right+1 while a wrap is pending, so the shown cursor is held on the
  // last column.
  in.machine.MachSetCursor(Row(in), std::min(Column(in), Right(in)), visible);
}

// The bottom row belongs to the shown key line unless the editor may use every row.
bool KeyLineTakesRow(Interp& in) {
  return in.mem[fv::FunctionKeyLineShown] && in.machine.ScreenLineCount() < in.mem[fv::ScreenRows];
}

void ResetScreenModel(Interp& in) {
  const DataArea& m = in.mem;
  int columns = std::clamp(in.machine.ScreenColumns(), 1, kMaxColumns);
  int rows = std::clamp(in.machine.ScreenRows(), 1, kMaxRows - 1);
  // The screen size has to be stored before TextBottom is worked out, because KeyLineTakesRow
  // compares against ScreenRows.
  m[fv::ScreenColumns] = static_cast<uint8_t>(columns);
  m[fv::ScreenRows] = static_cast<uint8_t>(rows);
  m[fv::TextLeft] = 1;
  m[fv::TextRight] = static_cast<uint8_t>(columns);
  m[fv::TextTop] = 1;
  m[fv::ViewPrintBottom] = static_cast<uint8_t>(rows);
  m[fv::TextBottom] = static_cast<uint8_t>(KeyLineTakesRow(in) ? rows - 1 : rows);
  m[fv::InsertMode] = 0;
  ClearRowTable(in);
  in.machine.MachSetTextWindow(Top(in), Bottom(in) - Top(in) + 1);
  HomeCursor(in);
  m[fv::InputStartRow] = 0;
  m[fv::InputStartColumn] = 1;
  m[fv::InputEndRow] = 1;
  m[fv::InputEndColumn] = 1;
  in.console.afterCarriageReturn = false;
}

void SetTextWindowRows(Interp& in, int top, int bottom) {
  const DataArea& m = in.mem;
  m[fv::TextTop] = static_cast<uint8_t>(top);
  // Keeps the requested bottom before it is reduced for the key line, so SetKeyLineShown can give
  // the row back later.
  m[fv::ViewPrintBottom] = static_cast<uint8_t>(bottom);
  int rows = m[fv::ScreenRows];
  if (KeyLineTakesRow(in) && bottom >= rows) bottom = rows - 1;
  m[fv::TextBottom] = static_cast<uint8_t>(bottom);
  in.machine.MachSetTextWindow(top, bottom - top + 1);
  SetScreenCursor(in, top, Left(in));
}

void SetKeyLineShown(Interp& in, bool shown) {
  const DataArea& m = in.mem;
  int rows = m[fv::ScreenRows];
  // Set first, since both KeyLineTakesRow and ShowKeyLine read it.
  m[fv::FunctionKeyLineShown] = shown ? 0xFF : 0;
  // Starts from the requested bottom, not the current one. On 25 rows where the key line takes a
  // row, showing it gives 24 and hiding it gives 25 again.
  int bottom = m[fv::ViewPrintBottom];
  if (KeyLineTakesRow(in) && bottom >= rows) bottom = rows - 1;
  // Keeps at least one row when the window consists of the bottom row alone.
  if (bottom < Top(in)) bottom = Top(in);
  m[fv::TextBottom] = static_cast<uint8_t>(bottom);
  in.machine.MachSetTextWindow(Top(in), bottom - Top(in) + 1);
  if (shown) {
    EmptyRow(in, rows);
    // The cursor stood on a row the window has given up. TextBottom is already reduced, so the
    // scroll opens a blank row at the new bottom for it.
    if (Row(in) > bottom) {
      ScrollWindowUp(in);
      PlaceCursor(in, bottom, Column(in));
    }
  }
  ShowKeyLine(in);
}

// ---- reading the screen ----

void BeginScreenInput(Interp& in, bool wholeScreen) {
  const DataArea& m = in.mem;
  // Row 0 lies outside every logical line, so ReadLogicalLine then takes the whole line instead of
  // starting at the marker.
  m[fv::InputStartRow] = static_cast<uint8_t>(wholeScreen ? 0 : Row(in));
  m[fv::InputStartColumn] = static_cast<uint8_t>(std::min(Column(in), Right(in) + 1));
  m[fv::InputEndRow] = static_cast<uint8_t>(Row(in));
  m[fv::InputEndColumn] = static_cast<uint8_t>(Column(in));
}

// The buffer needs 256 bytes: up to 255 characters and the closing zero. Longer lines are cut off.
int ReadLogicalLine(Interp& in, uint16_t buffer) {
  const DataArea& m = in.mem;
  int first = LogicalLineFirstRow(in, Row(in));
  int last = LogicalLineLastRow(in, Row(in));
  int startRow = first;
  int startColumn = Left(in);
  int endRow = last;
  int endColumn = Right(in) + 1;
  int inputRow = m[fv::InputStartRow];
  if (inputRow >= first && inputRow <= last) {
    startRow = inputRow;
    startColumn = m[fv::InputStartColumn];
    if (m[fv::InputEndRow] >= startRow && m[fv::InputEndRow] <= last) {
      endRow = m[fv::InputEndRow];
      // The end column is exclusive: input typed in columns 3 and 4 leaves the end at 5, and
      // columns 3 to 4 are read. A start column of Right+1 takes nothing from its row.
      endColumn = m[fv::InputEndColumn];
    }
  }
  int length = 0;
  for (int row = startRow; row <= endRow && length < 255; ++row) {
    uint8_t flags = RowFlags(in, row);
    if (flags & kRowPromptMark) continue;
    int from = row == startRow ? startColumn : Left(in);
    // A wrapped row counts to its full width, so blanks at its right edge stay part of the text. A
    // row ended by a line feed, or the last one, stops at its used length.
    int to = (flags & kRowContinues) && !(flags & kRowLineFeed) ? Right(in) : RowUsed(in, row);
    if (row == endRow) to = std::min(to, endColumn - 1);
    for (int column = from; column <= to && length < 255; ++column) {
      m[Offset(buffer, length++)] = ScreenCharAt(in, row, column);
    }
    if ((flags & kRowLineFeed) && row < endRow && length < 255) {
      m[Offset(buffer, length++)] = '\n';
    }
  }
  m[Offset(buffer, length)] = 0;
  return length;
}

}  // namespace okb
