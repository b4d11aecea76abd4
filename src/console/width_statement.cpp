// WIDTH in its four forms: the screen, a file, the first printer and a device by name.
#include <array>

#include "base/errors.h"
#include "base/interp.h"
#include "console/console_statements.h"
#include "expr/evaluator.h"
#include "expr/string_space.h"
#include "files/device_table.h"
#include "files/file_blocks.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/printer_device.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/tokens.h"
#include "screen/console_variables.h"
#include "screen/key_line.h"
#include "screen/screen_model.h"

namespace okb {

namespace {

// Picks the form of WIDTH from the first character or the type of the first argument, then sets
// the width in an open file's control block, in a device's record or on the screen. Each form
// reads its arguments and checks the statement's end before it changes a width, so a syntax error
// leaves the old one in force. Both ways of resizing the screen meet in ChangeScreenSize.
constexpr int kScreenRowCount = 25;

void RequireStatementEnd(Interp& in) {
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
}

// A new screen geometry through the machine; the screen model starts afresh.
void ChangeScreenSize(Interp& in, int columns, int rows) {
  const DataArea& m = in.mem;
  // Asking for the present size must not wipe the screen model or the graphics state.
  if (columns == m[fv::ScreenColumns] && rows == m[fv::ScreenRows]) return;
  // The machine decides which sizes exist; a refusal is raised before the screen model is touched.
  if (!in.machine.MachWidth(columns, rows)) RaiseError(in, kIllegalFunctionCall);
  in.mem[fv::TextAttribute] = in.machine.MachTextAttribute();
  ResetScreenModel(in);
  in.upward.resetGraphics(in);
  ShowKeyLine(in);
}

void WidthOfFile(Interp& in) {
  NextChar(in);
  int number = EvaluateInteger(in);
  ExpectChar(in, ',');
  uint8_t width = EvaluateByte(in);
  RequireStatementEnd(in);
  // Numbers below 1 are never looked up; they end in "Bad file mode", like a file that is not
  // open.
  uint16_t block = number > 0 ? OpenBlockOf(in, number) : 0;
  if (block == 0) RaiseError(in, kBadFileMode);
  in.mem[Offset(block, fcb::kWidth)] = width;
}

// Printers and serial ports keep the width in their records for the files opened later.
void DeviceWidth(Interp& in, uint8_t device, uint8_t width) {
  if (width == 0) RaiseError(in, kIllegalFunctionCall);
  DeviceOperationsOf(device).setWidth(in, device, width);
}

// The name is copied out before its temporary string is released, because the width expression
// that follows may use string space itself. The length is one byte, so 256 bytes hold any name.
void WidthOfDevice(Interp& in, uint16_t descriptor) {
  std::array<uint8_t, 256> name;
  uint8_t length = in.mem[descriptor];
  uint16_t text = in.mem.Word(Offset(descriptor, 1));
  for (int i = 0; i < length; ++i) name[i] = in.mem[Offset(text, i)];
  ReleaseTemporary(in, descriptor);
  ExpectChar(in, ',');
  uint8_t width = EvaluateByte(in);
  RequireStatementEnd(in);
  uint8_t device = ParseFileSpec(in, name.data(), length);
  switch (device) {
    case kDiskDevice:
      // RaiseError does not return, so this case cannot run on into the next.
      RaiseError(in, kBadFileName);
    case kScreenDevice:
    case kKeyboardDevice:
      // An equal width is left alone whatever the row count; otherwise WIDTH "SCRN:",80 would turn
      // an 80 by 43 screen into 25 rows.
      if (width != in.mem[fv::ScreenColumns]) ChangeScreenSize(in, width, kScreenRowCount);
      return;
    case kConsoleDevice:
      RaiseError(in, kBadFileMode);
    default:
      DeviceWidth(in, device, width);
  }
}

// `columns` is the value of the first argument, or -1 when it was omitted.
void WidthOfScreen(Interp& in, int columns) {
  if (columns < 0) columns = in.mem[fv::ScreenColumns];
  if (columns > 255) RaiseError(in, kIllegalFunctionCall);
  // Omitted rows mean 25, not the current count.
  int rows = kScreenRowCount;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    rows = EvaluateByte(in);
  }
  RequireStatementEnd(in);
  ChangeScreenSize(in, columns, rows);
}

}  // namespace

void StatementWidth(Interp& in) {
  uint8_t c = CurrentChar(in);
  if (c == '#') {
    WidthOfFile(in);
  } else if (c == token::kLprint) {
    NextChar(in);
    uint8_t width = EvaluateByte(in);
    RequireStatementEnd(in);
    DeviceWidth(in, kFirstPrinterDevice, width);
  } else if (c == ',') {
    WidthOfScreen(in, -1);
  } else {
    // The type is known only after evaluation: a string names a device, a number is a column
    // count.
    EvaluateExpression(in);
    if (AccumulatorType(in) == kStringType) {
      WidthOfDevice(in, AccumulatorString(in));
    } else {
      ConvertAccumulatorTo(in, kIntegerType);
      int columns = AccumulatorInteger(in);
      // A negative count has to stop here, since WidthOfScreen would take it for an omitted
      // argument.
      if (columns < 0) RaiseError(in, kIllegalFunctionCall);
      WidthOfScreen(in, columns);
    }
  }
}

}  // namespace okb
