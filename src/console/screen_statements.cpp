// CLS, LOCATE, COLOR, SCREEN, VIEW PRINT, PALETTE, LCOPY and the functions SCREEN(), CSRLIN and
// VARPTR$.
#include "console/console_statements.h"
#include "screen/console_variables.h"
#include "screen/key_line.h"
#include "screen/screen_model.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/expr_variables.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/tokens.h"

namespace okb {

namespace {

// Reads the arguments of the screen statements and functions from the program text, checks them
// against limits held in the data area, and passes the display work to `in.machine`. A request the
// machine refuses becomes "Illegal function call". Statements that disturb the display then bring
// the shared state back in step: text attribute, row table, graphics state, key line and cursor.
// The functions leave an integer in the accumulator or make a temporary string.
constexpr int kColorArguments = 4;
constexpr int kScreenArguments = 8;
constexpr int kPaletteEntries = 16;
constexpr int kHighestScanLine = 31;

[[noreturn]] void IllegalFunctionCall(Interp& in) {
  RaiseError(in, kIllegalFunctionCall);
}

// Up to `limit` optional byte values separated by commas; a trailing comma counts as one more
// omitted value.
MachParameterList ParseParameterList(Interp& in, int limit) {
  MachParameterList list;
  if (IsEndOfStatement(CurrentChar(in))) return list;
  while (list.count < limit) {
    if (CurrentChar(in) != ',') {
      list.given[list.count] = true;
      list.value[list.count] = EvaluateByte(in);
    }
    // An omitted value still takes its slot: "7,,1" ends with a count of 3 and slot 1 not marked
    // as given.
    ++list.count;
    if (CurrentChar(in) != ',') break;
    NextChar(in);
    if (IsEndOfStatement(CurrentChar(in))) {
      if (list.count < limit) ++list.count;
      break;
    }
  }
  return list;
}

// An optional integer argument in a comma list: false when it is omitted.
bool OptionalInteger(Interp& in, int* value) {
  uint8_t c = CurrentChar(in);
  // An omitted argument leaves `*value` untouched, so a caller's default, such as the -1 of
  // LOCATE's scan lines, survives.
  if (c == ',' || IsEndOfStatement(c)) return false;
  *value = EvaluateInteger(in);
  return true;
}

// Moves past the comma before the next argument; false at the end of the statement.
bool NextArgument(Interp& in) {
  if (CurrentChar(in) != ',') return false;
  NextChar(in);
  return true;
}

// Home is the corner of the text window, not of the screen: after VIEW PRINT 5 TO 10 it is row 5.
void HomeTextCursor(Interp& in) {
  SetScreenCursor(in, in.mem[fv::TextTop], in.mem[fv::TextLeft]);
}

// The length of an ArrayRecord's elements from `element` to the record's end.
int BytesToArrayEnd(Interp& in, uint16_t record, uint16_t element) {
  // The byte at offset 3 gives the number of bytes before the size word, which counts what follows
  // itself. With a record at 1000, a zero at 1003 and 35 in the word at 1004, the end is 1006 + 35
  // = 1041; an element at 1009 then has 32 bytes left, just enough for a palette.
  uint16_t sizeWord = static_cast<uint16_t>(record + 4 + in.mem[static_cast<uint16_t>(record + 3)]);
  uint16_t end = static_cast<uint16_t>(sizeWord + 2 + in.mem.Word(sizeWord));
  return end - element;
}

// Reads the same array reference twice: first for the record, which gives the bounds, then for the
// element where the colours start. That need not be the array's first element.
void PaletteUsing(Interp& in) {
  uint16_t start = in.textPointer;
  SetLookupMode(in, LookupMode::kWholeArray);
  uint16_t record = FindArray(in);
  in.textPointer = start;
  CurrentChar(in);
  uint16_t element = LocateVariable(in);
  if (in.mem[fv::LastVariableType] != kIntegerType) RaiseError(in, kTypeMismatch);
  // The sixteen integers take 32 bytes from the element on; without this test the loop below could
  // read past the array.
  if (record == 0 || BytesToArrayEnd(in, record, element) < kPaletteEntries * 2) {
    IllegalFunctionCall(in);
  }
  int16_t colours[kPaletteEntries];
  for (int i = 0; i < kPaletteEntries; ++i) {
    colours[i] = static_cast<int16_t>(in.mem.Word(static_cast<uint16_t>(element + 2 * i)));
  }
  if (!in.machine.MachPaletteUsing(colours)) IllegalFunctionCall(in);
}

}  // namespace

// A bare CLS goes to the machine as -1, and only that form resets the graphics state. The key line
// and the cursor come last, after the text has been cleared.
void StatementCls(Interp& in) {
  int argument = -1;
  if (!IsEndOfStatement(CurrentChar(in))) {
    argument = EvaluateInteger(in);
    if (argument <= 0 || argument > 3) IllegalFunctionCall(in);
  }
  in.machine.MachClearScreen(argument);
  if (argument == -1) in.upward.resetGraphics(in);
  if (argument == 3) IllegalFunctionCall(in);
  // In a graphics mode CLS 1 clears the graphics viewport and leaves the text alone.
  if (argument == 1 && !in.machine.MachIsTextMode()) return;
  // CLS 2 clears the text window alone; a bare CLS, or CLS 1 in a text mode, empties the row
  // table.
  if (argument == 2) {
    ClearTextWindow(in);
  } else {
    ClearRowTable(in);
  }
  ShowKeyLine(in);
  HomeTextCursor(in);
}

// Arguments are checked as they are read, and the cursor changes only after the last one, so a bad
// argument leaves its position and shape as they were.
void StatementLocate(Interp& in) {
  const DataArea& m = in.mem;
  int row = m[fv::CursorRow];
  int column = m[fv::CursorColumn];
  int value;
  if (OptionalInteger(in, &value)) {
    // The screen's last row may be addressed even outside the text window, as long as the key line
    // is hidden.
    bool keyRow = value == m[fv::ScreenRows] && !m[fv::FunctionKeyLineShown];
    if (!keyRow && (value < m[fv::TextTop] || value > m[fv::TextBottom])) {
      IllegalFunctionCall(in);
    }
    row = value;
  }
  bool cursorGiven = false;
  bool visible = m[fv::CursorVisible] != 0;
  int start = -1;
  int stop = -1;
  if (NextArgument(in)) {
    if (OptionalInteger(in, &value)) {
      if (value < m[fv::TextLeft] || value > m[fv::TextRight]) IllegalFunctionCall(in);
      column = value;
    }
    if (NextArgument(in)) {
      if (OptionalInteger(in, &value)) {
        if (value < 0 || value > 1) IllegalFunctionCall(in);
        visible = value == 1;
        cursorGiven = true;
      }
      if (NextArgument(in)) {
        if (OptionalInteger(in, &start) && (start < 0 || start > kHighestScanLine)) {
          IllegalFunctionCall(in);
        }
        if (NextArgument(in)) {
          // Once the comma after the start line is there, the stop line may not be omitted.
          if (!OptionalInteger(in, &stop) || stop < 0 || stop > kHighestScanLine) {
            IllegalFunctionCall(in);
          }
        }
      }
    }
  }
  // LOCATE with only a row and column leaves the cursor shape alone; scan lines given without a
  // visibility argument keep the current visibility.
  if (cursorGiven || start >= 0 || stop >= 0) {
    in.machine.MachSetCursorShape(visible, start, stop);
    m[fv::CursorVisible] = visible ? 1 : 0;
  }
  // The current column can lie beyond the right margin, and an omitted column carries it over: 81
  // in a window ending at 80 becomes 80.
  if (column > m[fv::TextRight]) column = m[fv::TextRight];
  SetScreenCursor(in, row, column);
}

// The machine judges the values and returns the resulting attribute, which is stored only when it
// accepts them.
void StatementColor(Interp& in) {
  MachParameterList list = ParseParameterList(in, kColorArguments);
  uint8_t attribute;
  if (!in.machine.MachColor(list, &attribute)) IllegalFunctionCall(in);
  in.mem[fv::TextAttribute] = attribute;
}

void StatementScreen(Interp& in) {
  MachParameterList list = ParseParameterList(in, kScreenArguments);
  bool modeChanged = false;
  if (!in.machine.MachScreenMode(list, &modeChanged)) IllegalFunctionCall(in);
  // A SCREEN that leaves the mode as it is must not reset the row table or the graphics state.
  if (modeChanged) {
    in.mem[fv::TextAttribute] = in.machine.MachTextAttribute();
    ResetScreenModel(in);
    in.upward.resetGraphics(in);
    ShowKeyLine(in);
  }
}

void StatementView(Interp& in) {
  if (CurrentChar(in) != token::kPrint) IllegalFunctionCall(in);
  const DataArea& m = in.mem;
  int rows = m[fv::ScreenRows];
  int top = 1;
  int bottom = rows;
  // A bare VIEW PRINT asks for all the rows of the screen.
  if (!IsEndOfStatement(NextChar(in))) {
    top = EvaluateInteger(in);
    if (CurrentChar(in) != token::kTo) RaiseError(in, kSyntaxError);
    NextChar(in);
    bottom = EvaluateInteger(in);
    // While the key line takes a row, the window must end above it: at 24 on a 25-row screen.
    int lowest = KeyLineTakesRow(in) ? rows - 1 : rows;
    if (top < 1 || top > bottom || bottom > lowest) IllegalFunctionCall(in);
  }
  SetTextWindowRows(in, top, bottom);
}

void StatementPalette(Interp& in) {
  uint8_t c = CurrentChar(in);
  if (IsEndOfStatement(c)) {
    in.machine.MachPaletteReset();
    return;
  }
  if (c == token::kUsing) {
    NextChar(in);
    PaletteUsing(in);
    return;
  }
  int attribute = EvaluateInteger(in);
  // Only the attribute is checked here, 0 to 15; the colour's range is left to the machine.
  if (attribute < 0 || attribute >= kPaletteEntries) IllegalFunctionCall(in);
  ExpectChar(in, ',');
  int colour = EvaluateInteger(in);
  if (!in.machine.MachPaletteSet(attribute, colour)) IllegalFunctionCall(in);
}

void StatementLcopy(Interp& in) {
  // The argument's value is not used, but evaluating it moves the text pointer past it.
  if (!IsEndOfStatement(CurrentChar(in))) EvaluateInteger(in);
  if (!in.machine.MachPrintScreen()) IllegalFunctionCall(in);
}

void FunctionScreen(Interp& in) {
  const DataArea& m = in.mem;
  ExpectChar(in, '(');
  int row = EvaluateInteger(in);
  ExpectChar(in, ',');
  int column = EvaluateInteger(in);
  bool attribute = false;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    attribute = EvaluateInteger(in) != 0;
  }
  ExpectChar(in, ')');
  // The limits are those of the text window, so rows outside a VIEW PRINT range are refused too.
  if (row < m[fv::TextTop] || row > m[fv::TextBottom] || column < m[fv::TextLeft] ||
      column > m[fv::TextRight]) {
    IllegalFunctionCall(in);
  }
  int value = attribute ? in.machine.MachScreenAttr(row, column) : ScreenCharAt(in, row, column);
  SetAccumulatorInteger(in, static_cast<int16_t>(value));
}

void FunctionCsrlin(Interp& in) {
  const DataArea& m = in.mem;
  int row = m[fv::CursorRow];
  // A cursor past the right margin of the bottom row counts as being on the next row: row 24,
  // column 81 of an 80-column window gives 25.
  if (row == m[fv::TextBottom] && m[fv::CursorColumn] > m[fv::TextRight]) ++row;
  SetAccumulatorInteger(in, static_cast<int16_t>(row));
}

void FunctionVarptrString(Interp& in) {
  ExpectChar(in, '$');
  ExpectChar(in, '(');
  uint16_t address = FindVariableNoCreate(in);
  // The lookup creates nothing, so a variable that does not exist yet is an error.
  if (address == 0) IllegalFunctionCall(in);
  uint8_t type = in.mem[fv::LastVariableType];
  ExpectChar(in, ')');
  // The string holds the type, then the address with its low byte first: 0x1234 is stored as 0x34,
  // 0x12.
  uint8_t text[3] = {type, static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8)};
  MakeTemporaryString(in, text, 3);
}

}  // namespace okb
