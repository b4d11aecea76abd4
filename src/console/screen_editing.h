#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Helpers the screen writer's commands share: the geometry of the text window, the row table
// and the edits of the logical line under the cursor.
namespace screen {

int Columns(Interp& in);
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
void ClearRows(Interp& in, int first, int last);
void ScrollWindowUp(Interp& in);
// Opens an empty row below `row`, moving the rows under it down; at the window's bottom the
// window scrolls up instead. Returns the new row.
int InsertRowBelow(Interp& in, int row);
void NextRow(Interp& in);
void HomeCursor(Interp& in);

void DeleteAtCursor(Interp& in);
void InsertAtCursor(Interp& in, uint8_t c);
void EraseToLineEnd(Interp& in);

// Ctrl+X and Ctrl+Y: list the program line before / after the one on the cursor's line.
void ListLineAbove(Interp& in);
void ListLineBelow(Interp& in);

}  // namespace screen
}  // namespace okb
