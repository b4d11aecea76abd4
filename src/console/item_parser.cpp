// Reading the items of an INPUT line or of DATA text into variables.
#include "console/item_parser.h"
#include "program/number_scan.h"

#include "base/errors.h"
#include "base/interp.h"
#include "expr/string_space.h"
#include "expr/variable_name.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "number/number_text.h"
#include "number/number_variables.h"
#include "program/char_fetch.h"

namespace okb {

namespace {

bool IsBlank(uint8_t c) {
  return c == ' ' || c == '\t';
}

// A colon separates statements in program text, so it ends a DATA item but is plain text on a
// keyboard line: 12:30 stays whole when typed as a string and stops after 12 in DATA.
bool IsTerminator(ItemSource source, uint8_t c) {
  return c == ',' || c == 0 || (source == ItemSource::kData && c == ':');
}

uint16_t SkipItemBlanks(Interp& in, uint16_t at) {
  while (IsBlank(in.mem[at])) ++at;
  return at;
}

// The item's characters are handed over where they lie, as a literal is: the assignment rule
// leaves a DATA item of a program line in the program text and copies a keyboard line's item.
void AssignString(Interp& in, uint16_t valueAddress, uint16_t start, int length) {
  // The length is passed on as one byte; without this limit 300 characters would turn into a
  // length of 44.
  if (length > 255) length = 255;
  PushTemporary(in, static_cast<uint8_t>(length), start);
  AssignFromAccumulator(in, valueAddress, kStringType);
}

// On failure `*position` is left as it was and nothing is assigned. Within quotes, commas, colons
// and blanks belong to the item, and the end of the line can stand in for the closing quote.
bool ParseStringItem(Interp& in, ItemSource source, uint16_t* position, uint16_t valueAddress) {
  const DataArea& m = in.mem;
  uint16_t at = SkipItemBlanks(in, *position);
  uint16_t start;
  int length;
  if (m[at] == '"') {
    start = static_cast<uint16_t>(at + 1);
    at = start;
    while (m[at] != '"' && m[at] != 0) ++at;
    length = at - start;
    if (m[at] == '"') ++at;
    at = SkipItemBlanks(in, at);
    // Only blanks may stand between the closing quote and the terminator, so "A"B is malformed.
    if (!IsTerminator(source, m[at])) return false;
  } else {
    start = at;
    while (!IsTerminator(source, m[at])) ++at;
    // The length first runs up to the terminator and then loses its trailing blanks: AB followed
    // by two blanks and a comma measures 4, then 2.
    length = at - start;
    while (length > 0 && IsBlank(m[static_cast<uint16_t>(start + length - 1)])) --length;
  }
  if (valueAddress != 0) AssignString(in, valueAddress, start, length);
  *position = at;
  return true;
}

bool ParseNumericItem(Interp& in, ItemSource source, uint16_t* position, uint8_t type,
                      uint16_t valueAddress, bool checking) {
  const DataArea& m = in.mem;
  uint16_t at = SkipItemBlanks(in, *position);
  // An empty item counts as zero, so 1,,3 gives the second variable 0.
  if (IsTerminator(source, m[at])) {
    SetAccumulatorInteger(in, 0);
  } else {
    // The scanner reads at the interpreter's text pointer, which is lent to the item and put back
    // before the checks below can return.
    uint16_t saved = in.textPointer;
    in.textPointer = at;
    m[fv::InputScanFlag] = source == ItemSource::kKeyboardLine ? 1 : 0;
    if (type == kDoubleType) {
      ScanNumberDouble(in);
    } else {
      ScanNumber(in);
    }
    // Lowered straight after the scan, so that later scans of program text do not run with the
    // keyboard setting.
    m[fv::InputScanFlag] = 0;
    at = in.textPointer;
    in.textPointer = saved;
    if (checking && m[fv::ScanOverflowSeen] != 1) return false;
    at = SkipItemBlanks(in, at);
    if (!IsTerminator(source, m[at])) return false;
  }
  if (valueAddress != 0) AssignFromAccumulator(in, valueAddress, type);
  *position = at;
  return true;
}

}  // namespace

bool ParseItem(Interp& in, ItemSource source, uint16_t* position, uint8_t type,
               uint16_t valueAddress) {
  if (type == kStringType) return ParseStringItem(in, source, position, valueAddress);
  return ParseNumericItem(in, source, position, type, valueAddress,
                          source == ItemSource::kKeyboardLine && valueAddress == 0);
}

uint8_t SkipVariableReference(Interp& in) {
  VariableName name = ParseVariableName(in);
  uint8_t c = CurrentChar(in);
  if (c != '(' && c != '[') return name.type;
  // Nested subscripts are matched by depth: in A(B(1),2) it runs 1, 2, 1, 0, and the scan stops at
  // the last parenthesis. Round and square brackets count alike.
  int depth = 0;
  bool quoted = false;
  for (;; c = NextChar(in)) {
    if (c == 0) RaiseError(in, kSyntaxError);
    // Brackets inside a string literal must not change the depth.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '(' || c == '[') ++depth;
    if ((c == ')' || c == ']') && --depth == 0) break;
  }
  NextChar(in);
  return name.type;
}

}  // namespace okb
