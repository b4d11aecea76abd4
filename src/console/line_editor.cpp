// The screen line editor: keys, function-key strings and Alt keywords typed into a logical line.
#include "console/line_editor.h"

#include <cstring>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"
#include "screen/key_line.h"
#include "screen/screen_model.h"
#include "files/file_io.h"
#include "program/keyword_table.h"
#include "program/line_store.h"
#include "program/lister.h"
#include "program/program_protection.h"
#include "program/program_variables.h"

namespace okb {

namespace {

constexpr int kLongestLine = 255;
constexpr uint16_t kNoPushedKey = 0xFFFF;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kRecallLine = 0x01;
constexpr uint8_t kFirstFunctionKey = key::kFunctionKey1;
constexpr uint8_t kLastFunctionKey = key::kFunctionKey1 + 9;
constexpr uint8_t kCommandPrefix = 0xFF;

bool StdinRedirected(Interp& in) {
  return in.mem[fv::StdinRedirected] != 0;
}
bool StdoutRedirected(Interp& in) {
  return in.mem[fv::StdoutRedirected] != 0;
}

[[noreturn]] void EndOfInput(Interp& in) {
  CloseAllFiles(in);
  throw InterpreterExit{0};
}

// Starts typing `text` (at most the expansion buffer's size) into the line.
void StartExpansion(Interp& in, const uint8_t* text, int length) {
  const DataArea& m = in.mem;
  if (length > fv::kKeyExpansionTextSize - 1) length = fv::kKeyExpansionTextSize - 1;
  for (int i = 0; i < length; ++i) m[Offset(fv::KeyExpansionText, i)] = text[i];
  m[Offset(fv::KeyExpansionText, length)] = 0;
  m[fv::KeyExpansionIndex] = 0;
}

// Alt+letter in direct mode types the keyword of the letter's list that the machine selects,
// and a blank unless the keyword ends with "(" or is FN or USR.
void StartAltKeyword(Interp& in, uint8_t letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<uint8_t>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return;
  int choice = in.machine.MachAltKeyword(letter);
  if (choice < 0) return;
  auto first = FirstTableKeywords(letter);
  auto second = SecondTableKeywords(letter);
  size_t index = static_cast<size_t>(choice);
  if (index >= first.size() + second.size()) return;
  const char* keyword =
      index < first.size() ? first[index].text : second[index - first.size()].text;
  int length = static_cast<int>(std::strlen(keyword));
  if (length > fv::kKeyExpansionTextSize - 2) return;
  uint8_t text[fv::kKeyExpansionTextSize];
  std::memcpy(text, keyword, length);
  bool bare =
      keyword[length - 1] == '(' || !std::strcmp(keyword, "FN") || !std::strcmp(keyword, "USR");
  if (!bare) text[length++] = ' ';
  StartExpansion(in, text, length);
}

// A character of an expansion being typed: control codes act as the keys that give them.
KeyCode ExpansionKey(uint8_t c) {
  return c < 0x20 ? CommandKey(c) : PlainKey(c);
}

// Turns a machine key into what the line sees: function keys and Alt+letter start an
// expansion (their first character is returned). One that types nothing gives a program its
// extended key; in direct mode nothing results (kNoKey).
KeyCode TranslateKey(Interp& in, KeyCode key, bool directMode) {
  if (!IsClass80Key(key)) return key;
  uint8_t code = KeyByte(key);
  if (code >= kFirstFunctionKey && code <= kLastFunctionKey) {
    uint16_t text = FunctionKeyString(code - kFirstFunctionKey + 1);
    int length = in.mem.TextLength(text);
    if (length > 0) {
      StartExpansion(in, in.mem.At(text), length);
      return kNoKey;
    }
  } else if (directMode) {
    StartAltKeyword(in, code);
    return kNoKey;
  }
  return directMode ? kNoKey : in.machine.MachUntypedKey(key);
}

KeyCode TakeExpansionKey(Interp& in) {
  const DataArea& m = in.mem;
  uint8_t c = m[Offset(fv::KeyExpansionText, m[fv::KeyExpansionIndex])];
  if (c == 0) return kNoKey;
  ++m[fv::KeyExpansionIndex];
  return ExpansionKey(c);
}

// Writes the characters of a line that were collected without the screen editor.
void EchoCollected(Interp& in, int length) {
  SetScreenCommandsEnabled(in, false);
  for (int i = 0; i < length; ++i) {
    ConsoleWriteChar(in, in.mem[Offset(fv::LineInputBuffer, i)]);
  }
}

void TrimDirectModeLine(Interp& in, int* length) {
  while (*length > 0) {
    uint8_t c = in.mem[static_cast<uint16_t>(fv::LineInputBuffer + *length - 1)];
    if (c != ' ' && c != '\n') break;
    --*length;
  }
  in.mem[static_cast<uint16_t>(fv::LineInputBuffer + *length)] = 0;
}

// Standard input redirected: the next line of it, without screen editing.
bool ReadRedirectedLine(Interp& in, uint8_t flags) {
  const DataArea& m = in.mem;
  int c = in.machine.MachStdinRead();
  if (c == '\n' && in.console.stdinLineEndedWithCr) c = in.machine.MachStdinRead();
  if (c < 0) EndOfInput(in);
  int length = 0;
  for (; c >= 0 && c != '\r' && c != '\n'; c = in.machine.MachStdinRead()) {
    if (length < kLongestLine) m[Offset(fv::LineInputBuffer, length++)] = c;
  }
  in.console.stdinLineEndedWithCr = c == '\r';
  m[Offset(fv::LineInputBuffer, length)] = 0;
  EchoCollected(in, length);
  if (flags & line_read::kDirectMode) TrimDirectModeLine(in, &length);
  if (!(flags & line_read::kStayOnLine)) ConsoleNewLine(in);
  return true;
}

// Sends an editing command to the screen writer as the two-byte form.
void SendCommand(Interp& in, uint8_t code) {
  ConsoleWriteChar(in, kCommandPrefix);
  ConsoleWriteChar(in, code);
}

// Ctrl+A: the line of the last error, else the current line, is shown again for editing.
void RecallLine(Interp& in) {
  if (IsProgramProtected(in)) return;
  uint16_t number = in.mem.Word(fv::ErrorLineNumber);
  if (number == 0xFFFF || number == 0) number = in.mem.Word(fv::CurrentEditLine);
  bool found;
  uint16_t record = FindLine(in, number, &found);
  if (!found) return;
  SendCommand(in, key::kEnd);
  ConsoleNewLine(in);
  int row = in.mem[fv::CursorRow];
  WriteListedText(in, record, true);
  SetScreenCommandsEnabled(in, true);
  SetScreenCursor(in, row, in.mem[fv::TextLeft]);
}

// Ends the line after Enter or the break key: the cursor goes past the logical line.
void FinishScreenLine(Interp& in, bool stayOnLine) {
  if (!StdoutRedirected(in)) SendCommand(in, key::kEnd);
  SetScreenCommandsEnabled(in, false);
  if (!stayOnLine) ConsoleNewLine(in);
}

bool ReadScreenLine(Interp& in, uint8_t flags) {
  bool directMode = flags & line_read::kDirectMode;
  SetScreenCommandsEnabled(in, true);
  BeginScreenInput(in, directMode);
  for (;;) {
    KeyCode key = WaitKey(in, directMode);
    if (key == kBreakKey) {
      FinishScreenLine(in, false);
      in.mem[fv::LineInputBuffer] = 0;
      return false;
    }
    key = in.machine.MachKeyFilter(key);
    uint8_t code = KeyByte(key);
    if (key == 0 || IsExtendedKey(key)) continue;
    if (!IsCommandKey(key)) {
      if (code == kCommandPrefix) continue;
      ScreenTypeChar(in, code);
      continue;
    }
    if (code == kEnter) break;
    if (code == kRecallLine && directMode) {
      RecallLine(in);
      continue;
    }
    SendCommand(in, code);
  }
  int length = ReadLogicalLine(in, fv::LineInputBuffer);
  if (StdoutRedirected(in)) {
    in.machine.MachStdoutWrite(in.mem.At(fv::LineInputBuffer), length);
  }
  if (directMode) TrimDirectModeLine(in, &length);
  FinishScreenLine(in, flags & line_read::kStayOnLine);
  return true;
}

bool ReadLine(Interp& in, uint8_t flags) {
  in.mem[fv::LineReadFlags] = flags;
  in.mem[fv::InsertMode] = 0;
  if (StdinRedirected(in)) return ReadRedirectedLine(in, flags);
  return ReadScreenLine(in, flags);
}

}  // namespace

bool ReadConsoleLine(Interp& in) {
  return ReadLine(in, line_read::kDirectMode);
}

bool ReadInputLine(Interp& in, bool stayOnLine) {
  return ReadLine(in, stayOnLine ? line_read::kStayOnLine : 0);
}

KeyCode NextKey(Interp& in, bool directMode) {
  KeyCode key = TakeExpansionKey(in);
  if (key != kNoKey) return key;
  uint16_t pushed = in.mem.Word(fv::PushedBackKey);
  if (pushed != kNoPushedKey) {
    in.mem.SetWord(fv::PushedBackKey, kNoPushedKey);
    return pushed;
  }
  if (StdinRedirected(in)) {
    int c = in.machine.MachStdinRead();
    if (c < 0) EndOfInput(in);
    return PlainKey(static_cast<uint8_t>(c));
  }
  key = in.machine.MachReadKey();
  if (key == kNoKey) return kNoKey;
  key = TranslateKey(in, key, directMode);
  return key != kNoKey ? key : TakeExpansionKey(in);
}

KeyCode WaitKey(Interp& in, bool directMode) {
  for (;;) {
    KeyCode key = NextKey(in, directMode);
    if (key != kNoKey) return key;
    // No key can come any more (the keyboard is read although standard input is not the
    // console): the direct-mode loop would only wait again, so the input has ended.
    if (directMode && in.machine.InputExhausted()) EndOfInput(in);
    KeyCode waited = in.machine.WaitForKey();
    // No key can come any more (the window was closed, a key script is used up): the session
    // ends as SYSTEM ends it.
    if (waited == kBreakKey && in.machine.InputExhausted()) EndOfInput(in);
    key = TranslateKey(in, waited, directMode);
    if (key == kNoKey) key = TakeExpansionKey(in);
    if (key != kNoKey) return key;
  }
}

}  // namespace okb
