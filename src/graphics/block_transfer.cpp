// Graphics GET and PUT: a screen rectangle copied into a numeric array and back.
#include <algorithm>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "expr/expr_variables.h"
#include "expr/variables.h"
#include "files/random_access.h"
#include "graphics/graphics_state.h"
#include "graphics/graphics_statements.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/tokens.h"

namespace okb {

namespace {

// Copies pixels between the screen and array memory, where a four-byte header stands in front of
// the pixel data. Both statements first test for the graphics form and hand anything else to
// StatementGet or StatementPut. They then read the coordinates, let ParseArrayTarget find the
// memory, and check the viewport and the array's end before the machine layer moves a pixel.
// ParseGraphicsPoint moves the last point, so a STEP in GET's second corner counts from the first.
[[noreturn]] void IllegalFunctionCall(Interp& in) {
  RaiseError(in, kIllegalFunctionCall);
}

// The array header: width in bits, then height in rows.
constexpr int kHeaderBytes = 4;

bool IsGraphicsForm(uint8_t c) {
  return c == '(' || c == '@' || c == token::kStep;
}

// Where the block goes in the array: the element named (or the array's first element) and
// the bytes from there to the array's end.
struct ArrayTarget {
  uint16_t element;
  int bytesToEnd;
};

// Walks the array record: the byte at offset 3 is the length of a part that starts at offset 4,
// then come the size word, the dimension count and two bytes per dimension. With record 1000,
// length 2 and one dimension, the size word is at 1006 and the first element at 1011.
uint16_t FirstElement(Interp& in, uint16_t record) {
  const DataArea& m = in.mem;
  uint16_t sizeWord = static_cast<uint16_t>(record + 4 + m[static_cast<uint16_t>(record + 3)]);
  uint8_t dimensions = m[static_cast<uint16_t>(sizeWord + 2)];
  return static_cast<uint16_t>(sizeWord + 3 + 2 * dimensions);
}

int BytesToEnd(Interp& in, uint16_t record, uint16_t element) {
  uint16_t sizeWord = static_cast<uint16_t>(record + 4 + in.mem[static_cast<uint16_t>(record + 3)]);
  // The size word counts the bytes after itself: at 1006 with value 43 the array ends at 1051, so
  // element 1011 has 40 bytes left.
  return sizeWord + 2 + in.mem.Word(sizeWord) - element;
}

ArrayTarget ParseArrayTarget(Interp& in) {
  uint16_t start = in.textPointer;
  uint16_t record = FindArray(in);
  uint8_t c = CurrentChar(in);
  uint16_t element;
  if (c == '(' || c == '[') {
    in.textPointer = start;
    CurrentChar(in);
    element = LocateVariable(in);
    // The reference may have created the array.
    uint16_t after = in.textPointer;
    in.textPointer = start;
    CurrentChar(in);
    record = FindArray(in);
    // FindArray read the name only, so the pointer goes back behind the subscripts.
    in.textPointer = after;
    CurrentChar(in);
  } else {
    if (record == 0) IllegalFunctionCall(in);
    element = FirstElement(in, record);
  }
  if (in.mem[record] == kStringType) RaiseError(in, kTypeMismatch);
  return {element, BytesToEnd(in, record, element)};
}

MachineLayer::BlockAction ParseAction(Interp& in) {
  // Without a comma the action is XOR; after one, a known action word is required.
  if (CurrentChar(in) != ',') return MachineLayer::BlockAction::kXor;
  MachineLayer::BlockAction action;
  switch (NextChar(in)) {
    case token::kPset:
      action = MachineLayer::BlockAction::kPset;
      break;
    case token::kPreset:
      action = MachineLayer::BlockAction::kPreset;
      break;
    case token::kAnd:
      action = MachineLayer::BlockAction::kAnd;
      break;
    case token::kOr:
      action = MachineLayer::BlockAction::kOr;
      break;
    case token::kXor:
      action = MachineLayer::BlockAction::kXor;
      break;
    default:
      RaiseError(in, kSyntaxError);
  }
  NextChar(in);
  return action;
}

}  // namespace

void StatementGraphicsGet(Interp& in) {
  if (!IsGraphicsForm(CurrentChar(in))) {
    StatementGet(in);
    return;
  }
  RequireGraphicsMode(in);
  SkipAtSign(in);
  GraphicsPoint a = ParseGraphicsPoint(in);
  ExpectChar(in, token::kMinus);
  GraphicsPoint b = ParseGraphicsPoint(in);
  ExpectChar(in, ',');
  ArrayTarget target = ParseArrayTarget(in);
  if (!InsideViewport(in, a.x, a.y) || !InsideViewport(in, b.x, b.y)) IllegalFunctionCall(in);
  // The corners may come in any order: (10,20) and (3,25) give x 3, y 20, width 8, height 6.
  int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  int width = std::max(a.x, b.x) - x + 1;
  int height = std::max(a.y, b.y) - y + 1;
  MachineLayer& machine = in.machine;
  // Checked before the header is written, so a block that is too large leaves the array as it was.
  // An exact fit is allowed.
  if (kHeaderBytes + machine.MachBlockSize(width, height) > target.bytesToEnd) {
    IllegalFunctionCall(in);
  }
  in.mem.SetWord(target.element, static_cast<uint16_t>(width * machine.MachBitsPerPixel()));
  in.mem.SetWord(static_cast<uint16_t>(target.element + 2), static_cast<uint16_t>(height));
  machine.MachBlockRead(x, y, width, height,
                        in.mem.At(static_cast<uint16_t>(target.element + kHeaderBytes)));
}

void StatementGraphicsPut(Interp& in) {
  if (!IsGraphicsForm(CurrentChar(in))) {
    StatementPut(in);
    return;
  }
  RequireGraphicsMode(in);
  SkipAtSign(in);
  GraphicsPoint corner = ParseGraphicsPoint(in);
  ExpectChar(in, ',');
  ArrayTarget source = ParseArrayTarget(in);
  MachineLayer::BlockAction action = ParseAction(in);
  // The header must lie inside the array before its two words are read.
  if (source.bytesToEnd < kHeaderBytes) IllegalFunctionCall(in);
  MachineLayer& machine = in.machine;
  // The header holds bits, not pixels: 16 at 2 bits per pixel is a width of 8.
  int width = in.mem.Word(source.element) / machine.MachBitsPerPixel();
  int height = in.mem.Word(static_cast<uint16_t>(source.element + 2));
  if (width == 0 || height == 0) IllegalFunctionCall(in);
  // A header word can reach 65535, so the far corner is worked out in 32 bits.
  int32_t farX = int32_t{corner.x} + width - 1;
  int32_t farY = int32_t{corner.y} + height - 1;
  if (!InsideViewport(in, corner.x, corner.y) || !InsideViewport(in, farX, farY)) {
    IllegalFunctionCall(in);
  }
  if (kHeaderBytes + machine.MachBlockSize(width, height) > source.bytesToEnd) {
    IllegalFunctionCall(in);
  }
  machine.MachBlockWrite(corner.x, corner.y, width, height,
                         in.mem.At(static_cast<uint16_t>(source.element + kHeaderBytes)), action);
}

}  // namespace okb
