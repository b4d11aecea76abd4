// PRINT, LPRINT, WRITE (and their # forms), POS and LPOS.
#include <cstring>

#include "base/errors.h"
#include "base/interp.h"
#include "console/console_on_error.h"
#include "console/console_statements.h"
#include "console/print_items.h"
#include "console/print_using.h"
#include "expr/evaluator.h"
#include "expr/string_space.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_variables.h"
#include "files/printer_device.h"
#include "number/accumulator.h"
#include "number/number_text.h"
#include "program/char_fetch.h"
#include "program/tokens.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"

namespace okb {

namespace {

// Writes expression values to whichever file is current, the console, the printer or an open file.
// Each statement settles the destination first, because the column, the width and the print zones
// are all read from it; then come the items, and EndIoStatement closes the statement. PRINT and
// LPRINT share one item loop, while WRITE has its own loop with quoted strings and commas. Columns
// count from 0 here, and a width of 255 turns off wrapping.
constexpr int kZoneWidth = 14;
constexpr uint8_t kNoWrapping = 255;

bool ToConsole(Interp& in) {
  return in.mem.Word(fv::CurrentFile) == kConsoleFile;
}

int DestinationColumn(Interp& in) {
  return ToConsole(in) ? ConsoleColumn(in) : CurrentFileColumn(in);
}

uint8_t DestinationWidth(Interp& in) {
  return ToConsole(in) ? ConsoleWidth(in) : CurrentFileWidth(in);
}

// Sends runs of up to 16, so 40 blanks go out as 16, 16 and 8. A zero or negative count writes
// nothing, which callers rely on instead of testing first.
void WriteBlanks(Interp& in, int count) {
  static constexpr uint8_t kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (; count > 0; count -= 16) WriteBytes(in, kBlanks, count < 16 ? count : 16);
}

// The characters of a string descriptor.
void WriteDescriptor(Interp& in, uint16_t descriptor) {
  WriteAreaBytes(in, in.mem.Word(Offset(descriptor, 1)), in.mem[descriptor]);
}

int TextLength(Interp& in, uint16_t text) {
  int length = 0;
  while (in.mem[Offset(text, length)] != 0) ++length;
  return length;
}

// TAB( and SPC(: the token already holds the bracket.
void PrintTabOrSpace(Interp& in, bool isTab, uint8_t width) {
  NextChar(in);
  int n = EvaluateInteger(in);
  ExpectChar(in, ')');
  if (n < 0) n = 0;
  // TAB positions count from 1 and columns from 0, so TAB(1) means column 0.
  if (isTab && n > 0) --n;
  // Positions wrap at the line width: at width 80, TAB(90) becomes 89 % 80 = column 9, and SPC(90)
  // writes 10 blanks.
  if (width != kNoWrapping) n %= width;
  if (!isTab) {
    WriteBlanks(in, n);
    return;
  }
  int column = DestinationColumn(in);
  // The target is already behind the cursor, so it is reached on the next line. An equal column
  // stays on this line and writes no blanks.
  if (n < column) {
    NewLine(in);
    column = 0;
  }
  WriteBlanks(in, n - column);
}

}  // namespace

PrintZones CurrentPrintZones(Interp& in) {
  uint8_t width = DestinationWidth(in);
  // For width 80 this is 80 - 14 - 10 = 56, the start of the last full zone; a comma at column 56
  // or beyond starts a new line.
  return {width, static_cast<uint8_t>(width - kZoneWidth - width % kZoneWidth)};
}

void PrintComma(Interp& in, PrintZones zones) {
  int column = DestinationColumn(in);
  if (zones.width != kNoWrapping && column >= zones.lastZone) {
    NewLine(in);
    return;
  }
  int blanks = kZoneWidth - column % kZoneWidth;
  // A single blank is not accepted as a gap between zones. From column 20 the 8 blanks lead to
  // column 28; from column 13 the one blank becomes 15, which also ends at 28.
  WriteBlanks(in, blanks == 1 ? kZoneWidth + 1 : blanks);
}

bool PrintValueItem(Interp& in, PrintZones zones, ItemFollower follower) {
  uint8_t width = zones.width;
  int column = DestinationColumn(in);
  if (AccumulatorType(in) == kStringType) {
    uint16_t descriptor = AccumulatorString(in);
    int length = in.mem[descriptor];
    // At width 80 and column 70, a string of 10 still fits and one of 12 starts a new line. At
    // column 0 no line end is written, so an item longer than the line does not leave an empty
    // line before it.
    if (width != kNoWrapping && column > 0 && column + length > width) NewLine(in);
    WriteDescriptor(in, descriptor);
    ReleaseTemporary(in, descriptor);
    return false;
  }
  uint16_t text = NumberToText(in);
  int length = TextLength(in, text);
  bool blank = true;
  // Example: 13 characters from column 0 end at column 13, so the blank is left out and the comma
  // then writes 15 blanks to column 28.
  if (follower == ItemFollower::kComma &&
      (width == kNoWrapping || column + length < zones.lastZone) &&
      (column + length + 1) % kZoneWidth == 0) {
    blank = false;
  }
  if (width != kNoWrapping && column > 0 && column + length + blank > width) NewLine(in);
  // The digits, their blank and a line end that follows go out in one run, from a copy (the
  // number text stays as it is).
  uint8_t item[fv::kNumberTextBufferSize + 3];
  std::memcpy(item, in.mem.At(text), length);
  item[length] = ' ';
  bool endsLine = follower == ItemFollower::kStatementEnd;
  // The blank is always stored but counted only when wanted. It is dropped only before a comma, so
  // a line end always follows it.
  int count = length + blank;
  if (endsLine) {
    item[count++] = '\r';
    item[count++] = '\n';
  }
  WriteBytes(in, item, static_cast<uint32_t>(count));
  return endsLine;
}

namespace {

// An expression item, followed by what the text holds after it.
bool PrintExpressionItem(Interp& in, PrintZones zones) {
  EvaluateExpression(in);
  // Read only after the evaluation, when the text position stands just past the expression.
  uint8_t next = CurrentChar(in);
  ItemFollower follower = next == ','              ? ItemFollower::kComma
                          : IsEndOfStatement(next) ? ItemFollower::kStatementEnd
                                                   : ItemFollower::kOther;
  return PrintValueItem(in, zones, follower);
}

// The item list of PRINT and LPRINT to the current file.
void PrintItems(Interp& in) {
  PrintZones zones = CurrentPrintZones(in);
  // Starts true so that PRINT with no items still ends the line. Any separator, TAB( or SPC(
  // clears it, so a list that ends in one of them leaves the cursor on the line.
  bool afterExpression = true;
  for (;;) {
    uint8_t c = CurrentChar(in);
    if (IsEndOfStatement(c)) {
      if (afterExpression) NewLine(in);
      return;
    }
    if (c == token::kUsing) {
      NextChar(in);
      PrintUsing(in);
      return;
    }
    afterExpression = false;
    if (c == ';') {
      NextChar(in);
    } else if (c == ',') {
      PrintComma(in, zones);
      NextChar(in);
    } else if (c == token::kTab || c == token::kSpc) {
      PrintTabOrSpace(in, c == token::kTab, zones.width);
    } else {
      // True means a last number has already sent its own line end; going round again would write
      // a second one. A last string returns false and gets its line end at the top of the loop.
      if (PrintExpressionItem(in, zones)) return;
      afterExpression = true;
    }
  }
}

// `#n,` when it is there: the output file of PRINT # and WRITE #.
void SelectOutputFile(Interp& in) {
  if (CurrentChar(in) != '#') return;
  SelectFileFromText(in, kModeOutput);
  CurrentChar(in);
}

void WriteNumberItem(Interp& in) {
  uint16_t text = NumberToText(in);
  // Unlike PRINT, WRITE puts no blank before or after a number.
  if (in.mem[text] == ' ') ++text;
  WriteAreaBytes(in, text, in.mem.TextLength(text));
}

// At the end of WRITE # to a random file the record is padded to two bytes short of its
// length, so that the CR LF ends it.
void PadRandomRecord(Interp& in) {
  uint16_t block = in.mem.Word(fv::CurrentFile);
  // These two values stand for devices, not control blocks, so they are ruled out before any field
  // of the block is read.
  if (block == kConsoleFile || block == kPrinterFile) return;
  if (in.mem[Offset(block, fcb::kMode)] != kModeRandom) return;
  int length = in.mem.Word(Offset(block, fcb::kRecordLength));
  int used = in.mem.Word(Offset(block, fcb::kRecordFill));
  // With a record length of 128 and 20 bytes used, 106 blanks bring the fill to 126.
  WriteBlanks(in, length - 2 - used);
}

}  // namespace

void StatementPrint(Interp& in) {
  RunConsoleStatement(in, [&] {
    SelectOutputFile(in);
    PrintItems(in);
    EndIoStatement(in);
  });
}

void StatementLprint(Interp& in) {
  RunConsoleStatement(in, [&] {
    // Must precede PrintItems, which takes its zones from the current file's width.
    in.mem.SetWord(fv::CurrentFile, kPrinterFile);
    PrintItems(in);
    EndIoStatement(in);
  });
}

void StatementWrite(Interp& in) {
  RunConsoleStatement(in, [&] {
    SelectOutputFile(in);
    if (!IsEndOfStatement(CurrentChar(in))) {
      for (;;) {
        EvaluateExpression(in);
        if (AccumulatorType(in) == kStringType) {
          uint16_t descriptor = AccumulatorString(in);
          WriteChar(in, '"');
          WriteDescriptor(in, descriptor);
          WriteChar(in, '"');
          ReleaseTemporary(in, descriptor);
        } else {
          WriteNumberItem(in);
        }
        uint8_t c = CurrentChar(in);
        // Either separator in the statement is written as a comma.
        if (c != ',' && c != ';') break;
        WriteChar(in, ',');
        NextChar(in);
      }
    }
    // Must come before the line end, which takes the last two bytes of the record.
    PadRandomRecord(in);
    NewLine(in);
    EndIoStatement(in);
  });
}

void FunctionPos(Interp& in) {
  // The argument is evaluated only to get past it; its value is overwritten by the result.
  EvaluateParenthesized(in);
  int column = in.mem[fv::CursorColumn];
  // A cursor past the right edge, such as column 81 of 80, is reported as column 1.
  if (column > in.mem[fv::ScreenColumns]) column = 1;
  SetAccumulatorInteger(in, static_cast<int16_t>(column));
}

void FunctionLpos(Interp& in) {
  EvaluateParenthesized(in);
  ConvertAccumulatorTo(in, kIntegerType);
  int printer = AccumulatorInteger(in);
  if (printer < 0 || printer > 3) RaiseError(in, kIllegalFunctionCall);
  // 0 and 1 both select the first printer.
  if (printer == 0) printer = 1;
  int column = PrinterColumn(in, printer);
  int width = PrinterWidth(in, printer);
  // Turns the column counted from 0 into a position from 1: at width 80, column 79 gives 80, and a
  // full line at column 80 gives 1.
  SetAccumulatorInteger(in, static_cast<int16_t>(column == width ? 1 : column + 1));
}

}  // namespace okb
