// The screen model: the text window, the logical cursor and the rows linked into logical lines.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The screen model: the text window, the logical cursor and the RowTable that links screen
// rows into logical lines. It draws through the machine's screen hooks. Rows and columns count
// from 1.

// Row-table flag bits (second byte of an entry).
inline constexpr uint8_t kRowContinues = 0x80;   // the logical line goes on on the next row
inline constexpr uint8_t kRowLineFeed = 0x40;    // the row was ended by a line feed
inline constexpr uint8_t kRowPromptMark = 0x20;  // a prompt row ("Ok", messages): no line text

// How the screen writer classifies control codes.
enum class ScreenWriteMode : uint8_t {
  kOutput,   // PRINT: only 07h, 09h-0Dh and 1Ch-1Fh act
  kEditing,  // the line editor and lister: every code below 20h acts
};

// Takes the geometry from the machine and resets the window (less the key line when it is
// shown), the row table and the cursor (to the window's top-left).
void ResetScreenModel(Interp& in);
// Whether the shown function-key line keeps the bottom row from the text window.
bool KeyLineTakesRow(Interp& in);

// The screen writer: shows one character or performs its control action.
void ScreenPutChar(Interp& in, uint8_t c, ScreenWriteMode mode);
// A printable character typed while a line is read (insert mode applies).
void ScreenTypeChar(Interp& in, uint8_t c);
// Marks the cursor's row as a prompt row (the 0FFh byte of the output path).
void MarkCursorRow(Interp& in);

// Cursor placement; `column` may be the screen width + 1 (the next character wraps first).
void SetScreenCursor(Interp& in, int row, int column);
void ShowScreenCursor(Interp& in);
// Clears the text window, empties its rows and homes the cursor.
void ClearTextWindow(Interp& in);
// Empties every row of the row table (CLS without an argument clears the screen itself).
void ClearRowTable(Interp& in);
// The text window rows (VIEW PRINT); the caller has checked them.
void SetTextWindowRows(Interp& in, int top, int bottom);
// Shows or hides the function-key label line (the window's bottom moves by one row).
void SetKeyLineShown(Interp& in, bool shown);

// The rows of the logical line that holds `row`.
int LogicalLineFirstRow(Interp& in, int row);
int LogicalLineLastRow(Interp& in, int row);
// Copies the logical line under the cursor (clipped to the input start and end when the input
// began on it) to `buffer` (NUL-ended, at most 255 characters); returns its length.
int ReadLogicalLine(Interp& in, uint16_t buffer);
// Marks the start of a line input at the cursor; for a direct-mode line (`wholeScreen`) every
// logical line is read whole.
void BeginScreenInput(Interp& in, bool wholeScreen);

// The character of a cell.
uint8_t ScreenCharAt(Interp& in, int row, int column);

}  // namespace okb
