// LIST and LLIST: program lines written to the screen, a file or the printer.
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_variables.h"
#include "number/number_text.h"
#include "program/char_fetch.h"
#include "program/line_range.h"
#include "program/line_store.h"
#include "program/lister.h"
#include "program/program_protection.h"
#include "program/program_variables.h"
#include "screen/console_output.h"

namespace okb {
namespace {

// The line number without the blank that UnsignedToText puts first.
void WriteLineNumber(Interp& in, uint16_t number) {
  WriteText(in, reinterpret_cast<const char*>(in.mem.At(UnsignedToText(in, number))) + 1);
}

// Lists the lines of `range` through the current file, then returns to direct mode.
void ListRange(Interp& in, LineRange range) {
  bool toScreen = in.mem.Word(fv::CurrentFile) == kConsoleFile;
  in.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
  bool found;
  for (uint16_t record = FindLine(in, range.first, &found);
       LineLink(in, record) != 0 && LineNumberOf(in, record) <= range.last;
       record = LineLink(in, record)) {
    // Ctrl-Break stops a listing as it stops a program.
    if (in.machine.MachTakeEventFlag()) in.upward.pollEvents(in);
    ListLine(in, record, toScreen);
  }
  EndIoStatement(in);
  ReturnToDirectMode(in, true);
}

// The screen command that erases from the cursor to the end of the logical line, so that a
// listed line leaves nothing of what the screen showed there before.
void EraseToLineEnd(Interp& in) {
  SetScreenCommandsEnabled(in, true);
  ConsoleWriteChar(in, 0xFF);
  ConsoleWriteChar(in, 0x05);
  SetScreenCommandsEnabled(in, false);
}

}  // namespace

void WriteListedText(Interp& in, uint16_t record, bool toScreen) {
  uint16_t number = LineNumberOf(in, record);
  WriteLineNumber(in, number);
  if (in.mem[Offset(record, kLineRecordHeaderSize)] != '\t') WriteChar(in, ' ');
  uint16_t length = ExpandLine(in, record);
  const uint8_t* text = in.program.lineBuffer.data();
  for (uint16_t i = 0; i < length; ++i) {
    if (toScreen && text[i] == '\n') EraseToLineEnd(in);
    WriteChar(in, text[i]);
  }
  if (toScreen) EraseToLineEnd(in);
}

void ListLine(Interp& in, uint16_t record, bool toScreen) {
  in.mem.SetWord(fv::CurrentEditLine, LineNumberOf(in, record));
  WriteListedText(in, record, toScreen);
  NewLine(in);
}

void StatementList(Interp& in) {
  RefuseIfProtected(in);
  LineRange range = ParseLineRange(in);
  uint16_t fileName = 0;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    fileName = EvaluateString(in);
  }
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  if (fileName != 0) {
    OpenFile(in, 0, kModeOutput, fileName, 0);
    SelectFile(in, 0);
  }
  ListRange(in, range);
}

void StatementLlist(Interp& in) {
  RefuseIfProtected(in);
  LineRange range = ParseLineRange(in);
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  in.mem.SetWord(fv::CurrentFile, kPrinterFile);
  ListRange(in, range);
}

}  // namespace okb
