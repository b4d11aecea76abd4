// The fixed variables of the console: the input line buffer, the output path, the screen model, the
// function keys.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"

// Fixed variables of the console: the keyboard line buffer (band 0x0440-0x055F) and the output
// path, screen model and function-key strings (band 0x0700-0x07FF).
namespace okb::fv {

// The line typed at the keyboard or read by INPUT #: 255 characters and a NUL.
inline constexpr uint16_t LineInputBuffer = 0x0440;
inline constexpr uint16_t kLineInputBufferSize = 256;
// Text of a function-key string or Alt keyword being typed into the line, NUL-ended.
inline constexpr uint16_t KeyExpansionText = 0x0540;
inline constexpr uint16_t kKeyExpansionTextSize = 16;
inline constexpr uint16_t KeyExpansionIndex = 0x0550;    // byte: next character to type
inline constexpr uint16_t PushedBackKey = 0x0552;        // word: 0xFFFF when none
inline constexpr uint16_t KeyboardPendingByte = 0x0554;  // word: second byte of a key, 0xFFFF none
// Number of the DATA line READ takes its items from (for errors in DATA).
inline constexpr uint16_t CurrentDataLine = 0x0556;

// Console output path.
inline constexpr uint16_t LastScreenChar = 0x0700;         // byte, for folding CR LF
inline constexpr uint16_t HeldCommandByte = 0x0701;        // byte: 0xFF while a command is held
inline constexpr uint16_t ScreenCommandsEnabled = 0x0702;  // byte
inline constexpr uint16_t PrinterEcho = 0x0703;            // byte
inline constexpr uint16_t ScreenFileWidth = 0x0705;  // byte: width of the SCRN file being written

// The screen model (rows and columns count from 1).
inline constexpr uint16_t ScreenColumns = 0x0710;         // byte
inline constexpr uint16_t ScreenRows = 0x0711;            // byte
inline constexpr uint16_t TextTop = 0x0712;               // byte
inline constexpr uint16_t TextBottom = 0x0713;            // byte
inline constexpr uint16_t TextLeft = 0x0714;              // byte
inline constexpr uint16_t TextRight = 0x0715;             // byte
inline constexpr uint16_t CursorRow = 0x0716;             // byte
inline constexpr uint16_t CursorColumn = 0x0717;          // byte
inline constexpr uint16_t InsertMode = 0x0718;            // byte
inline constexpr uint16_t InputStartRow = 0x0719;         // byte
inline constexpr uint16_t InputStartColumn = 0x071A;      // byte
inline constexpr uint16_t InputEndRow = 0x071B;           // byte
inline constexpr uint16_t InputEndColumn = 0x071C;        // byte
inline constexpr uint16_t FunctionKeyLineShown = 0x071D;  // byte: 0xFF while shown
inline constexpr uint16_t TextAttribute = 0x071E;         // byte
inline constexpr uint16_t CursorVisible = 0x071F;         // byte
inline constexpr uint16_t ViewPrintBottom = 0x0720;       // byte: VIEW PRINT bottom row
inline constexpr uint16_t ForegroundColor = 0x0721;       // byte
inline constexpr uint16_t BackgroundColor = 0x0722;       // byte
inline constexpr uint16_t BorderColor = 0x0723;           // byte
inline constexpr uint16_t ColorFourthValue = 0x0724;      // byte
inline constexpr uint16_t ScreenModeNumber = 0x0725;      // byte
inline constexpr uint16_t ColorBurstSwitch = 0x0726;      // byte
inline constexpr uint16_t ActivePage = 0x0727;            // byte
inline constexpr uint16_t VisualPage = 0x0728;            // byte
inline constexpr uint16_t CursorStartLine = 0x0729;       // byte
inline constexpr uint16_t CursorStopLine = 0x072A;        // byte
inline constexpr uint16_t LineReadFlags = 0x072B;         // byte: line_read bits below
inline constexpr uint16_t RowTable =
    0x072C;  // 26 entries: columns in use, flags (bit 7: continues)
inline constexpr uint16_t kRowTableEntries = 26;
// Function-key strings: 10 slots of up to 15 characters and a NUL.
inline constexpr uint16_t FunctionKeyStrings = 0x0760;
inline constexpr uint16_t kFunctionKeySlotSize = 16;

static_assert(InBand(band::kConsoleInput, LineInputBuffer, 256) &&
              InBand(band::kConsoleInput, CurrentDataLine, 2));
static_assert(InBand(band::kConsole, LastScreenChar, 1) &&
              InBand(band::kConsole, FunctionKeyStrings, 10 * kFunctionKeySlotSize));

}  // namespace okb::fv

namespace okb::line_read {
inline constexpr uint8_t kDirectMode = 0x01;  // trailing blanks trimmed, Ctrl+A and Alt keywords
inline constexpr uint8_t kStayOnLine = 0x02;  // the cursor stays after the typed text
}  // namespace okb::line_read
