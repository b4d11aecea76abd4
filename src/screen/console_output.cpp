// The console output path: every character bound for the screen, and its copy to standard output.
#include "screen/console_output.h"

#include "screen/console_variables.h"
#include "screen/key_line.h"
#include "screen/screen_model.h"
#include "base/fixed_variables.h"
#include "base/interp.h"

namespace okb {

namespace {

// Also the value parked in HeldCommandByte, where 0 means that no command is held.
constexpr uint8_t kCommandPrefix = 0xFF;

bool StdoutRedirected(Interp& in) {
  return in.mem[fv::StdoutRedirected] != 0;
}

// Copies a character shown on the screen to redirected standard output. Lines end with a bare
// line feed there: the carriage return before it is dropped.
void CopyToStdout(Interp& in, uint8_t c) {
  // ConsoleWriteChar shows a line feed after every carriage return, so dropping the return still
  // leaves one line end in the copy.
  if (c == '\r' || !StdoutRedirected(in)) return;
  in.machine.MachStdoutWrite(&c, 1);
}

void ShowOnScreen(Interp& in, uint8_t c, ScreenWriteMode mode) {
  ScreenPutChar(in, c, mode);
  // Characters drawn in another mode, such as screen commands, stay on the screen and reach
  // neither standard output nor the printer.
  if (mode != ScreenWriteMode::kOutput) return;
  CopyToStdout(in, c);
  if (in.mem[fv::PrinterEcho] != 0) in.machine.MachPrinterOut(c, 1);
}

}  // namespace

void ConsoleWriteChar(Interp& in, uint8_t c) {
  const DataArea& m = in.mem;
  bool commands = m[fv::ScreenCommandsEnabled] != 0;
  // Tested before anything else, so the second byte belongs to the command whatever its value,
  // even 0xFF or a carriage return. LastScreenChar keeps its value.
  if (m[fv::HeldCommandByte] == kCommandPrefix) {
    m[fv::HeldCommandByte] = 0;
    ScreenPutChar(in, c, ScreenWriteMode::kEditing);
    return;
  }
  if (c == kCommandPrefix) {
    if (commands) {
      m[fv::HeldCommandByte] = kCommandPrefix;
    } else {
      MarkCursorRow(in);
    }
    return;
  }
  uint8_t last = m[fv::LastScreenChar];
  // Recorded before the folding test, so in CR LF LF only the first line feed is dropped; the
  // second finds a line feed as the last character and is shown.
  m[fv::LastScreenChar] = c;
  if (c == '\n' && last == '\r') return;
  ShowOnScreen(in, c, ScreenWriteMode::kOutput);
  if (c == '\r') ShowOnScreen(in, '\n', ScreenWriteMode::kOutput);
}

void ConsoleWriteText(Interp& in, const char* text) {
  while (*text) ConsoleWriteChar(in, static_cast<uint8_t>(*text++));
}

void ConsoleNewLine(Interp& in) {
  ConsoleWriteChar(in, '\r');
  // Folded into the return before it, so only one new line appears, but it leaves LastScreenChar
  // at a line feed and a later line feed counts on its own.
  ConsoleWriteChar(in, '\n');
}

void ConsoleEnsureLineStart(Interp& in) {
  if (in.mem[fv::CursorColumn] != in.mem[fv::TextLeft]) ConsoleNewLine(in);
}

void SetScreenCommandsEnabled(Interp& in, bool enabled) {
  in.mem[fv::ScreenCommandsEnabled] = enabled ? 1 : 0;
  // A held prefix would otherwise swallow the next ordinary character as its command.
  if (!enabled) in.mem[fv::HeldCommandByte] = 0;
}

uint8_t ConsoleColumn(Interp& in) {
  int column = in.mem[fv::CursorColumn] - 1;
  int last = in.mem[fv::ScreenColumns] - 1;
  // With 80 columns, a cursor at column 81 would give 80 and is held to 79.
  return static_cast<uint8_t>(column > last ? last : column);
}

uint8_t ConsoleWidth(Interp& in) {
  return in.mem[fv::ScreenColumns];
}

void InitialiseConsole(Interp& in) {
  const DataArea& m = in.mem;
  // Clears 0x0700 to 0x070F, the output path only; the screen model starts at 0x0710.
  m.Fill(fv::LastScreenChar, 0, 0x10);
  // 0xFFFF means no key is waiting, so clearing these words to 0 would not do.
  m.SetWord(fv::PushedBackKey, 0xFFFF);
  m.SetWord(fv::KeyboardPendingByte, 0xFFFF);
  m[fv::KeyExpansionText] = 0;
  m[fv::KeyExpansionIndex] = 0;
  m[fv::FunctionKeyLineShown] = 0;
  m[fv::ViewPrintBottom] = 0;
  m[fv::ForegroundColor] = 7;
  m[fv::BackgroundColor] = 0;
  m[fv::TextAttribute] = 7;
  m[fv::CursorVisible] = 0;
  ResetFunctionKeyStrings(in);
  ResetScreenModel(in);
}

}  // namespace okb
