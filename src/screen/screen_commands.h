// The screen writer's commands: window geometry, the row table, edits of the logical line, cursor
// movements.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Helpers the screen writer's commands share: the geometry of the text window, the row table,
// the edits of the logical line under the cursor and the cursor movements.
namespace screen {

// ---- geometry and row table (screen_model.cpp) ----
int Top(Interp& in);
int Bottom(Interp& in);
int Left(Interp& in);
int Right(Interp& in);
int Row(Interp& in);
int Column(Interp& in);
uint8_t Attribute(Interp& in);

int RowUsed(Interp& in, int row);
uint8_t RowFlags(Interp& in, int row);
void SetRowUsed(Interp& in, int row, int used);
void SetRowFlags(Interp& in, int row, uint8_t flags);
void EmptyRow(Interp& in, int row);
void PlaceCursor(Interp& in, int row, int column);
void WriteCell(Interp& in, int row, int column, uint8_t c);
// Blanks columns `from`..Right of `row` without touching the row table.
void BlankRowFrom(Interp& in, int row, int from);
void ClearRows(Interp& in, int first, int last);
// Extends the furthest input position to the cursor.
void NoteInputEnd(Interp& in);
void ScrollWindowUp(Interp& in);
// Opens an empty row below `row`, moving the rows under it down; at the window's bottom the
// window scrolls up instead. Returns the new row.
int InsertRowBelow(Interp& in, int row);
// To the start of the next row, scrolling at the bottom of the window.
void NextRow(Interp& in);
// The cursor sits past the right edge: on to the next row, which continues the logical line.
void WrapCursor(Interp& in, bool editing);

// ---- edits and movements (screen_editing.cpp) ----
void DeleteAtCursor(Interp& in);
void InsertAtCursor(Interp& in, uint8_t c);
void EraseToLineEnd(Interp& in);
void EraseLogicalLine(Interp& in);
void EraseToWindowEnd(Interp& in);
void WordLeft(Interp& in);
void WordRight(Interp& in);
void DeleteWord(Interp& in);
void CursorRight(Interp& in);
void CursorLeft(Interp& in);
void CursorUp(Interp& in);
void CursorDown(Interp& in);
void CursorToLineEnd(Interp& in);
void Backspace(Interp& in);
void TabForward(Interp& in);
void LineFeed(Interp& in);
void CarriageReturn(Interp& in);
void HomeCursor(Interp& in);

// ---- Ctrl+X and Ctrl+Y (line_listing.cpp) ----
// List the program line before / after the one on the cursor's line.
void ListLineAbove(Interp& in);
void ListLineBelow(Interp& in);

}  // namespace screen
}  // namespace okb
