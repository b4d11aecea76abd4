// The function-key strings and the label line that shows them on the bottom row.
#include "screen/key_line.h"

#include <algorithm>
#include <cstring>

#include "base/interp.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"
#include "screen/screen_model.h"

namespace okb {

namespace {

// Keeps ten key strings in fixed-size slots of interpreter memory and paints them as labels on the
// bottom screen row. Storing a string repaints the row if the shown flag is set. Switching the
// line on or off goes through SetKeyLineShown, which updates that flag and the text window before
// it calls ShowKeyLine.
constexpr int kKeyCount = 10;
constexpr int kLongestString = 15;
constexpr uint8_t kReverseVideo = 0x70;

constexpr const char* kDefaultStrings[kKeyCount] = {"LIST ",  "RUN\r",         "LOAD\"", "SAVE\"",
                                                    "CONT\r", ",\"LPT1:\"\r",  "TRON\r", "TROFF\r",
                                                    "KEY ",   "SCREEN 0,0,0\r"};

// How the key line shows a character: CR and LF get visible stand-ins.
uint8_t LabelGlyph(uint8_t c) {
  if (c == '\r') return 0x1B;
  if (c == '\n') return '<';
  return c;
}

}  // namespace

uint16_t FunctionKeyString(int key) {
  return static_cast<uint16_t>(fv::FunctionKeyStrings + (key - 1) * fv::kFunctionKeySlotSize);
}

void ResetFunctionKeyStrings(Interp& in) {
  for (int key = 1; key <= kKeyCount; ++key) {
    const char* text = kDefaultStrings[key - 1];
    SetFunctionKeyString(in, key, reinterpret_cast<const uint8_t*>(text),
                         static_cast<int>(std::strlen(text)));
  }
}

void SetFunctionKeyString(Interp& in, int key, const uint8_t* text, int length) {
  uint16_t slot = FunctionKeyString(key);
  // Zeroing the whole slot first keeps the tail of a longer old string from surviving behind a
  // shorter new one.
  in.mem.Fill(slot, 0, fv::kFunctionKeySlotSize);
  length = std::min(length, kLongestString);
  for (int i = 0; i < length; ++i) in.mem[Offset(slot, i)] = text[i];
  if (in.mem[fv::FunctionKeyLineShown]) ShowKeyLine(in);
}

void KeyLineOn(Interp& in) {
  in.machine.MachKeyLineFirst(true);
  SetKeyLineShown(in, true);
}

void KeyLineOff(Interp& in) {
  SetKeyLineShown(in, false);
}

void ShowKeyLine(Interp& in) {
  const DataArea& m = in.mem;
  int row = m[fv::ScreenRows];
  // Runs before the shown test, so hiding the line also wipes its labels.
  in.machine.MachClearRegion(row, row, m[fv::TextAttribute]);
  if (!m[fv::FunctionKeyLineShown]) return;
  int columns = m[fv::ScreenColumns];
  int labelWidth;
  int labels;
  int firstKey;
  in.machine.MachKeyLineLayout(&labelWidth, &labels, &firstKey);
  int column = 1;
  for (int i = 0; i < labels && column <= columns; ++i) {
    // Wraps past key 10: with firstKey 6, i = 5 gives (5 + 5) % 10 + 1 = key 1. Key 10 is labelled
    // 0.
    int key = (firstKey - 1 + i) % kKeyCount + 1;
    in.machine.MachWriteScreenChar(static_cast<uint8_t>('0' + key % 10), m[fv::TextAttribute], row,
                                   column++);
    uint16_t text = FunctionKeyString(key);
    // After the first zero byte the rest of the label is reverse-video blanks, so short strings
    // keep the full width.
    bool ended = false;
    for (int j = 0; j < labelWidth && column <= columns; ++j) {
      uint8_t c = ended ? 0 : m[Offset(text, j)];
      if (c == 0) ended = true;
      in.machine.MachWriteScreenChar(ended ? ' ' : LabelGlyph(c), kReverseVideo, row, column++);
    }
    ++column;
  }
}

}  // namespace okb
