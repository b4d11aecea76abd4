// Decoding PRINT and INPUT # statements, and running them from their decoded forms.
#include "core/decoded_io.h"

#include "base/fixed_variables.h"
#include "console/console_on_error.h"
#include "console/file_input.h"
#include "console/print_items.h"
#include "expr/variable_name.h"
#include "expr/variable_records.h"
#include "expr/variables.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "program/char_fetch.h"
#include "program/tokens.h"

namespace okb {
namespace {

// Longest INPUT # list decoded; longer ones are left to the handler.
constexpr int kMostDecodedInputVariables = 8;

// Tested along with the character, because a byte seen at the marker belongs to a decoded constant
// and is not punctuation of the program text.
bool OnConstant(Interp& in) {
  return in.textPointer == fv::ConstantMarker || in.textPointer == fv::ConstantMarker + 1;
}

// `#d,` at the text pointer (on the '#'), d one digit as the fetch decodes it: the file number
// in `*number` and the text pointer after the comma.
bool DecodeFileNumber(Interp& in, uint16_t* number) {
  uint8_t c = NextChar(in);
  // For #2 the code is kDigitZero + 2, which gives file number 2. A file number written any other
  // way, such as a variable, makes the decoding fail.
  if (!OnConstant(in) || c < constant::kDigitZero || c > constant::kDigitNine) return false;
  *number = static_cast<uint16_t>(c - constant::kDigitZero);
  if (NextChar(in) != ',' || OnConstant(in)) return false;
  NextChar(in);
  return true;
}

// The statement ends at the text pointer: its ':' or end byte in the program text.
bool AtStatementEnd(Interp& in, DecodedStatement& entry) {
  if (!IsEndOfStatement(CurrentChar(in)) || OnConstant(in)) return false;
  entry.end = in.textPointer;
  return true;
}

// A full list returns false, and the callers then give up the whole statement rather than keep one
// with steps missing.
bool AddStep(DecodedOpList& list, PrintStep step) {
  if (list.count == kMaxDecodedOps) return false;
  list.ops[list.count++] = {static_cast<uint8_t>(step), 0, 0, 0};
  return true;
}

// One numeric expression item behind its kItem step.
bool DecodePrintItem(Interp& in, DecodedOpList& list) {
  // The header is remembered by index and completed last, as the length of the expression is known
  // only once it has been decoded.
  int header = list.count;
  if (!AddStep(list, PrintStep::kItem) || !DecodeExpression(in, list)) return false;
  uint8_t next = CurrentChar(in);
  ItemFollower follower = next == ',' && !OnConstant(in) ? ItemFollower::kComma
                          : IsEndOfStatement(next)       ? ItemFollower::kStatementEnd
                                                         : ItemFollower::kOther;
  list.ops[header].type = static_cast<uint8_t>(follower);
  // The number of ops in the expression, which the run uses to find the next step: a header at
  // index 4 followed by three ops leaves the count at 8, and 8 - 4 - 1 is 3.
  list.ops[header].address = static_cast<uint16_t>(list.count - header - 1);
  return true;
}

}  // namespace

// Turns the text into a flat list of steps: PRINT A;B becomes an item with the ops of A, a
// semicolon, and an item with the ops of B. A separator after an item stays in the text and gets
// its own step, the item noting only what follows it. False means the statement has a part with no
// decoded form.
bool DecodePrint(Interp& in, DecodedStatement& entry, DecodedOpList& list) {
  entry.target = kDecodedConsole;
  if (NextChar(in) == '#' && !DecodeFileNumber(in, &entry.target)) return false;
  for (;;) {
    uint8_t c = CurrentChar(in);
    if (OnConstant(in)) {
      if (!DecodePrintItem(in, list)) return false;
    } else if (IsEndOfStatement(c)) {
      return AtStatementEnd(in, entry);
    } else if (c == ';' || c == ',') {
      if (!AddStep(list, c == ';' ? PrintStep::kSemicolon : PrintStep::kComma)) return false;
      NextChar(in);
    } else if (c == token::kUsing || c == token::kTab || c == token::kSpc) {
      return false;
    } else if (!DecodePrintItem(in, list)) {
      return false;
    }
  }
}

bool RunDecodedPrint(Interp& in, const DecodedStatement& entry) {
  // Decided before any output, with the text pointer unmoved.
  if (!DecodedOpsHaveRoom(in, entry.stackBytes)) return false;
  const DecodedOp* op = in.exec.decoded.ops.data() + entry.firstOp;
  const DecodedOp* end = op + entry.opCount;
  RunConsoleStatement(in, [&] {
    if (entry.target != kDecodedConsole) SelectFileNumber(in, entry.target, kModeOutput);
    PrintZones zones = CurrentPrintZones(in);
    // Starts as true so that a PRINT without items still ends the line. A separator clears it:
    // PRINT A ends the line, PRINT A; stays on it.
    bool afterExpression = true;
    while (op != end) {
      auto step = static_cast<PrintStep>(op->code);
      afterExpression = step == PrintStep::kItem;
      if (step == PrintStep::kItem) {
        const DecodedOp* expression = op + 1;
        auto follower = static_cast<ItemFollower>(op->type);
        // Moves past the expression first, so that `op` serves both as the end of the ops to run
        // and as the next step.
        op = expression + op->address;
        RunDecodedOps(in, expression, op);
        // A true result ends the item loop, and clearing the flag leaves out the NewLine below.
        if (PrintValueItem(in, zones, follower)) {
          afterExpression = false;
          break;
        }
      } else {
        if (step == PrintStep::kComma) PrintComma(in, zones);
        ++op;
      }
    }
    if (afterExpression) NewLine(in);
    EndIoStatement(in);
  });
  // Running the steps does not walk the statement's text, so the pointer is set to the end
  // recorded when decoding.
  in.textPointer = entry.end;
  return true;
}

bool DecodeInputFile(Interp& in, DecodedStatement& entry, DecodedOpList& list) {
  if (NextChar(in) != '#' || !DecodeFileNumber(in, &entry.target)) return false;
  for (;;) {
    uint8_t c = CurrentChar(in);
    if (c < 'A' || c > 'Z' || OnConstant(in) || list.count == kMostDecodedInputVariables) {
      return false;
    }
    VariableName name = ParseVariableName(in);
    c = CurrentChar(in);
    // An array element's address depends on subscripts that can change between runs, so no fixed
    // address can be kept.
    if (c == '(' || c == '[') return false;
    uint16_t record = FindSimpleVariableRecord(in, name);
    // A variable without a record has no address to store yet, and decoding does not create one.
    if (record == 0) return false;
    // The op holds the address of the value itself, so it is good only while the variable's record
    // stays where it is.
    list.ops[list.count++] = {0, name.type, VariableRecordValue(in.mem, record), 0};
    if (c != ',' || OnConstant(in)) return AtStatementEnd(in, entry);
    NextChar(in);
  }
}

bool RunDecodedInputFile(Interp& in, const DecodedStatement& entry) {
  // The file number's parse asks for the room of one evaluation level.
  if (!DecodedOpsHaveRoom(in, 0)) return false;
  const DecodedOp* op = in.exec.decoded.ops.data() + entry.firstOp;
  const DecodedOp* end = op + entry.opCount;
  RunConsoleStatement(in, [&] {
    SelectFileNumber(in, entry.target, kModeInput);
    // Items are read in list order, each straight to its stored address without a name lookup.
    for (; op != end; ++op) InputFileItem(in, op->address, op->type);
    EndIoStatement(in);
  });
  in.textPointer = entry.end;
  return true;
}

}  // namespace okb
