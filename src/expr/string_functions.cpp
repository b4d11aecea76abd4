// The string functions and the conversions between numbers and strings.
#include "expr/string_functions.h"

#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/expr_variables.h"
#include "expr/function_table.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "number/number_text.h"
#include "program/char_fetch.h"
#include "program/number_scan.h"
#include "program/tokens.h"

namespace okb {

namespace {

// A descriptor is three bytes: the length here, then the characters' address as a word at offset
// 1. The length byte caps a string at 255 characters.
uint8_t DescriptorLength(Interp& in, uint16_t descriptor) {
  return in.mem.Byte(descriptor);
}
// Read this afresh after anything that may allocate: a garbage collection moves the characters and
// updates the address in the descriptor, so an address kept from before would be stale.
uint16_t DescriptorAddress(Interp& in, uint16_t descriptor) {
  return in.mem.Word(Offset(descriptor, 1));
}

// Copies `count` characters from `offset` in the string `source` into a new temporary; the
// source address is read after the allocation, which may have moved it.
void Substring(Interp& in, uint16_t source, uint8_t offset, uint8_t count) {
  // The source is still on the temporaries' stack during the allocation, so a collection triggered
  // here keeps its characters and updates its address. Released first, it would no longer be a
  // root and could be overwritten before the copy.
  uint16_t result = AllocateString(in, count);
  in.mem.Move(result, static_cast<uint16_t>(DescriptorAddress(in, source) + offset), count);
  ReleaseTemporary(in, source);
  PushTemporary(in, count, result);
}

// True when `length` bytes from `address` lie below the top of the data area, so that they
// can be read as one host range.
bool IsUnwrapped(uint16_t address, int length) {
  // Summed in 32 bits: a 16-bit sum would wrap round and make a range that runs past the top look
  // small enough.
  return uint32_t{address} + static_cast<uint32_t>(length) <= DataArea::kSize;
}

// The 1-based position of the first occurrence of the `patternLength` (1-255) bytes at
// `pattern` in the `length` bytes at `text`, searching from 0-based offset `from`; 0 when there
// is none. Both ranges wrap at the top of the data area as every string copy does.
int FindInText(const DataArea& m, uint16_t text, int length, uint16_t pattern, int patternLength,
               int from) {
  // The last 0-based offset at which the pattern still fits: 5 characters and a pattern of 2 give
  // 3. A pattern longer than the text makes it negative, and the test below then returns 0.
  int lastStart = length - patternLength;
  if (from > lastStart) return 0;
  if (IsUnwrapped(text, length) && IsUnwrapped(pattern, patternLength)) {
    const uint8_t* characters = m.At(text);
    const uint8_t* sought = m.At(pattern);
    const uint8_t* candidate = characters + from;
    const uint8_t* last = characters + lastStart;
    while (candidate <= last) {
      // Jumps to the next place where the first pattern byte occurs, looking only at starts that
      // leave room for the whole pattern. The + 1 is there because `last` is itself a valid start.
      candidate = static_cast<const uint8_t*>(
          std::memchr(candidate, sought[0], static_cast<size_t>(last - candidate) + 1));
      if (candidate == nullptr) return 0;
      if (std::memcmp(candidate + 1, sought + 1, static_cast<size_t>(patternLength) - 1) == 0) {
        return static_cast<int>(candidate - characters) + 1;
      }
      // Advances by one, not by the pattern length, so overlapping starts are tried: AAB in AAAB
      // fails at offset 0 and matches at offset 1, giving position 2.
      ++candidate;
    }
    return 0;
  }
  // A range that wraps is not contiguous in host memory, so this path compares byte by byte
  // through wrapped addresses.
  for (int at = from; at <= lastStart; ++at) {
    int matched = 0;
    while (matched < patternLength &&
           m.Byte(Offset(text, at + matched)) == m.Byte(Offset(pattern, matched))) {
      ++matched;
    }
    if (matched == patternLength) return at + 1;
  }
  return 0;
}

// '(' string ',' byte: the opening of LEFT$, RIGHT$ and MID$.
uint16_t StringAndCount(Interp& in, uint8_t* count) {
  // The descriptor is taken out of the accumulator before the count is evaluated, because that
  // evaluation leaves its own value there. The string stays on the temporaries' stack meanwhile,
  // and the caller's final step releases it.
  EvaluateAfterOpenParen(in);
  RequireString(in);
  uint16_t source = AccumulatorString(in);
  ExpectChar(in, ',');
  *count = EvaluateByte(in);
  return source;
}

// Copies text from the data area (NumberTextBuffer) into a new temporary.
void TextResult(Interp& in, uint16_t text) {
  uint8_t length = static_cast<uint8_t>(in.mem.TextLength(text));
  uint16_t result = AllocateString(in, length);
  in.mem.Move(result, text, length);
  PushTemporary(in, length, result);
}

void NumberAsString(Interp& in, uint8_t type) {
  EvaluateFunctionArgument(in);
  NumberAsBytes(in, type);
}

void StringAsNumber(Interp& in, uint8_t type) {
  EvaluateFunctionArgument(in);
  BytesAsNumber(in, type);
}

// Puts a zero behind a string's characters while VAL scans them, whatever way VAL is left.
class TerminatedText {
 public:
  // The byte at `end` may be the first character of a neighbouring string. With "12" directly
  // followed in memory by "34", an unterminated scan would read 1234; the zero stops it at 12, and
  // the destructor puts the 3 back.
  TerminatedText(Interp& in, uint16_t end) : in_(in), end_(end), saved_(in.mem.Byte(end)) {
    in.mem.SetByte(end, 0);
  }
  ~TerminatedText() { in_.mem.SetByte(end_, saved_); }
  TerminatedText(const TerminatedText&) = delete;
  TerminatedText& operator=(const TerminatedText&) = delete;

 private:
  Interp& in_;
  uint16_t end_;
  uint8_t saved_;
};

// Restores the interpreter's position in the BASIC text when the scope ends. VAL needs it because
// the number scanner reads through in.textPointer, which is pointed into the string for the scan.
class SavedTextPointer {
 public:
  explicit SavedTextPointer(Interp& in) : in_(in), saved_(in.textPointer) {}
  ~SavedTextPointer() { in_.textPointer = saved_; }
  SavedTextPointer(const SavedTextPointer&) = delete;
  SavedTextPointer& operator=(const SavedTextPointer&) = delete;

 private:
  Interp& in_;
  uint16_t saved_;
};

}  // namespace

uint8_t AccumulatorByte(Interp& in) {
  ConvertAccumulator(in, kIntegerType);
  int16_t value = AccumulatorInteger(in);
  // Tested on the signed 16-bit value before narrowing; 256 would otherwise turn into 0 and -1
  // into 255.
  if (value < 0 || value > 255) RaiseError(in, kIllegalFunctionCall);
  return static_cast<uint8_t>(value);
}

// The position arithmetic relies on this check: `start - 1` with a start of 0 would become offset
// 255 in MidOfString, and the byte before the string in ReplaceInString.
void RequirePosition(Interp& in, uint8_t position) {
  if (position == 0) RaiseError(in, kIllegalFunctionCall);
}

// A count beyond the length is cut to it, so 9 characters of HELLO give all 5; a count of 0 gives
// an empty string.
void LeftOfString(Interp& in, uint16_t source, uint8_t count) {
  Substring(in, source, 0, std::min(count, DescriptorLength(in, source)));
}

// The offset is length less count: 2 characters of HELLO start at offset 3 and give LO. A count of
// at least the length takes the whole string, which keeps that subtraction from going below zero.
void RightOfString(Interp& in, uint16_t source, uint8_t count) {
  uint8_t length = DescriptorLength(in, source);
  if (count >= length) {
    Substring(in, source, 0, length);
  } else {
    Substring(in, source, static_cast<uint8_t>(length - count), count);
  }
}

// For HELLO with start 2 and count 3, the offset is 1, 4 characters remain and the result is ELL.
// A start past the end gives an empty string, still made through Substring so that the source is
// released and a result pushed.
void MidOfString(Interp& in, uint16_t source, uint8_t start, uint8_t count) {
  uint8_t length = DescriptorLength(in, source);
  uint8_t offset = static_cast<uint8_t>(start - 1);
  if (offset >= length) {
    Substring(in, source, 0, 0);
  } else {
    Substring(in, source, offset, std::min<uint8_t>(count, static_cast<uint8_t>(length - offset)));
  }
}

void FilledString(Interp& in, uint8_t count, uint8_t character) {
  uint16_t result = AllocateString(in, count);
  if (IsUnwrapped(result, count)) {
    std::memset(in.mem.At(result), character, count);
  } else {
    in.mem.Fill(result, character, count);
  }
  PushTemporary(in, count, result);
}

uint8_t FillCharacter(Interp& in) {
  if (AccumulatorType(in) != kStringType) return AccumulatorByte(in);
  uint16_t source = RequireStringAndRelease(in);
  // An empty string has no first character to repeat.
  if (DescriptorLength(in, source) == 0) RaiseError(in, kIllegalFunctionCall);
  return in.mem.Byte(DescriptorAddress(in, source));
}

void NumberAsText(Interp& in) {
  RequireNumeric(in);
  TextResult(in, NumberToText(in));
}

void LengthOfString(Interp& in) {
  SetAccumulatorInteger(in, DescriptorLength(in, RequireStringAndRelease(in)));
}

// Points the text pointer at the string's characters and lets the ordinary number scanner read
// them as if they were program text. An empty string gives integer 0 without a scan. The two
// guards are undone in reverse order: first the overwritten byte, then the text pointer.
void ValueOfString(Interp& in) {
  uint16_t source = RequireStringAndRelease(in);
  uint8_t length = DescriptorLength(in, source);
  if (length == 0) {
    SetAccumulatorInteger(in, 0);
    return;
  }
  uint16_t text = DescriptorAddress(in, source);
  SavedTextPointer savedPointer(in);
  TerminatedText terminated(in, static_cast<uint16_t>(text + length));
  in.textPointer = text;
  CurrentChar(in);
  ScanNumberDouble(in);
}

void CodeOfString(Interp& in) {
  uint16_t source = RequireStringAndRelease(in);
  if (DescriptorLength(in, source) == 0) RaiseError(in, kIllegalFunctionCall);
  SetAccumulatorInteger(in, in.mem.Byte(DescriptorAddress(in, source)));
}

// The sought string was evaluated last, so it is released first, in stack order. Nothing is
// allocated afterwards, so the characters can still be read. Searching ABCAB for AB from 3 tries
// offsets 2 and 3 and gives 4.
void FindString(Interp& in, uint8_t start, uint16_t searched, uint16_t sought) {
  ReleaseTemporary(in, sought);
  ReleaseTemporary(in, searched);
  int length = DescriptorLength(in, searched);
  int soughtLength = DescriptorLength(in, sought);
  int position = 0;
  // A start past the end gives 0 even for an empty sought string; within the text, an empty one is
  // found at `start` itself. FindInText must not get it, as it reads the first pattern byte.
  if (start - 1 < length) {
    position = soughtLength == 0
                   ? start
                   : FindInText(in.mem, DescriptorAddress(in, searched), length,
                                DescriptorAddress(in, sought), soughtLength, start - 1);
  }
  SetAccumulatorInteger(in, static_cast<int16_t>(position));
}

void HexOfNumber(Interp& in) {
  TextResult(in, HexText(in, AccumulatorToAddress(in)));
}

void OctalOfNumber(Interp& in) {
  TextResult(in, OctalText(in, AccumulatorToAddress(in)));
}

// The type code is also the size of the value in bytes, so it serves as the string's length too.
void NumberAsBytes(Interp& in, uint8_t type) {
  ConvertAccumulator(in, type);
  uint16_t result = AllocateString(in, type);
  in.mem.Move(result, AccumulatorValueAddress(type), type);
  PushTemporary(in, type, result);
}

void BytesAsNumber(Interp& in, uint8_t type) {
  uint16_t source = RequireStringAndRelease(in);
  // A longer string is accepted and its extra bytes are ignored.
  if (DescriptorLength(in, source) < type) RaiseError(in, kIllegalFunctionCall);
  LoadAccumulator(in, type, DescriptorAddress(in, source));
}

void FunctionLeft(Interp& in) {
  uint8_t count;
  uint16_t source = StringAndCount(in, &count);
  ExpectChar(in, ')');
  LeftOfString(in, source, count);
}

void FunctionRight(Interp& in) {
  uint8_t count;
  uint16_t source = StringAndCount(in, &count);
  ExpectChar(in, ')');
  RightOfString(in, source, count);
}

void FunctionMid(Interp& in) {
  uint8_t start;
  uint16_t source = StringAndCount(in, &start);
  RequirePosition(in, start);
  // No string is longer than 255, so this default means the rest of the string.
  uint8_t count = 255;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    count = EvaluateByte(in);
  }
  ExpectChar(in, ')');
  MidOfString(in, source, start, count);
}

void FunctionFre(Interp& in) {
  EvaluateFunctionArgument(in);
  if (AccumulatorType(in) == kStringType) {
    // Released before the collection, so that the argument's own characters count as free.
    ReleaseTemporary(in, AccumulatorString(in));
    CollectGarbage(in);
  }
  const DataArea& m = in.mem;
  // An allocation must start above ArraysEnd, hence the extra 1: a bottom of 60000 and an arrays'
  // end of 20000 give 39999. The result is set as unsigned because it can exceed 32767.
  SetAccumulatorUnsigned(
      in, static_cast<uint16_t>(m.Word(fv::StringSpaceBottom) - 1 - m.Word(fv::ArraysEnd)));
}

void FunctionLen(Interp& in) {
  EvaluateFunctionArgument(in);
  LengthOfString(in);
}

void FunctionStr(Interp& in) {
  EvaluateFunctionArgument(in);
  NumberAsText(in);
}

void FunctionVal(Interp& in) {
  EvaluateFunctionArgument(in);
  ValueOfString(in);
}

void FunctionAsc(Interp& in) {
  EvaluateFunctionArgument(in);
  CodeOfString(in);
}

void FunctionChr(Interp& in) {
  EvaluateFunctionArgument(in);
  FilledString(in, 1, AccumulatorByte(in));
}

void FunctionSpace(Interp& in) {
  EvaluateFunctionArgument(in);
  FilledString(in, AccumulatorByte(in), ' ');
}

void FunctionOct(Interp& in) {
  EvaluateFunctionArgument(in);
  OctalOfNumber(in);
}

void FunctionHex(Interp& in) {
  EvaluateFunctionArgument(in);
  HexOfNumber(in);
}

void FunctionString(Interp& in) {
  ExpectChar(in, '(');
  uint8_t count = EvaluateByte(in);
  ExpectChar(in, ',');
  EvaluateExpression(in);
  // Reduced to a plain byte before FilledString allocates, since a collection there could
  // overwrite the released string.
  uint8_t character = FillCharacter(in);
  ExpectChar(in, ')');
  FilledString(in, count, character);
}

void FunctionInstr(Interp& in) {
  EvaluateAfterOpenParen(in);
  uint8_t start = 1;
  // The type of the first argument selects the form: a number is the start position and the
  // searched string must follow, while a string is itself the searched one, with the start left at
  // 1.
  if (AccumulatorType(in) != kStringType) {
    start = AccumulatorByte(in);
    RequirePosition(in, start);
    ExpectChar(in, ',');
    EvaluateExpression(in);
    RequireString(in);
  }
  uint16_t searched = AccumulatorString(in);
  ExpectChar(in, ',');
  uint16_t sought = EvaluateString(in);
  ExpectChar(in, ')');
  FindString(in, start, searched, sought);
}

void FunctionCvi(Interp& in) {
  StringAsNumber(in, kIntegerType);
}
void FunctionCvs(Interp& in) {
  StringAsNumber(in, kSingleType);
}
void FunctionCvd(Interp& in) {
  StringAsNumber(in, kDoubleType);
}
void FunctionMki(Interp& in) {
  NumberAsString(in, kIntegerType);
}
void FunctionMks(Interp& in) {
  NumberAsString(in, kSingleType);
}
void FunctionMkd(Interp& in) {
  NumberAsString(in, kDoubleType);
}

// Assigning a literal from a stored program line leaves the variable pointing into that line, so
// writing through it would edit the program. The copy has the same length, so only the
// descriptor's address changes.
void PrepareMidTarget(Interp& in, uint16_t target) {
  const DataArea& m = in.mem;
  uint16_t characters = DescriptorAddress(in, target);
  if (characters >= m.Word(fv::ProgramTextStart) && characters < m.Word(fv::ArraysEnd)) {
    // The program text itself is never changed: the variable gets its own copy first.
    uint16_t copy = CopyToNewString(in, target);
    m.SetWord(Offset(target, 1), copy);
  }
}

void ReplaceInString(Interp& in, uint16_t target, uint8_t start, uint8_t count,
                     uint16_t replacement) {
  // Comes before the range check, so a count of 0 does nothing even when the start lies past the
  // end.
  if (count == 0) return;
  uint8_t length = DescriptorLength(in, target);
  if (start > length) RaiseError(in, kIllegalFunctionCall);
  // The target keeps its length, so the smallest of three limits applies: HELLO with start 4,
  // count 255 and replacement XYZ allows 255, 2 and 3, copies 2 and becomes HELXY.
  int copied = std::min({static_cast<int>(count), length - start + 1,
                         static_cast<int>(DescriptorLength(in, replacement))});
  in.mem.Move(static_cast<uint16_t>(DescriptorAddress(in, target) + start - 1),
              DescriptorAddress(in, replacement), copied);
}

void StatementMid(Interp& in) {
  const DataArea& m = in.mem;
  ExpectChar(in, '(');
  uint16_t target = LocateVariable(in);
  if (m.Byte(fv::LastVariableType) != kStringType) RaiseError(in, kTypeMismatch);
  // Noted before the arguments are evaluated, as the base for measuring how far the arrays move.
  uint16_t arraysStart = m.Word(fv::ArraysStart);
  PrepareMidTarget(in, target);
  ExpectChar(in, ',');
  uint8_t start = EvaluateByte(in);
  RequirePosition(in, start);
  uint8_t count = 255;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    count = EvaluateByte(in);
  }
  ExpectChar(in, ')');
  ExpectChar(in, token::kEqual);
  EvaluateExpression(in);
  uint16_t replacement = RequireStringAndRelease(in);
  // A user function in the expressions may have created variables, moving the arrays.
  uint16_t moved = static_cast<uint16_t>(m.Word(fv::ArraysStart) - arraysStart);
  // Only a target in the arrays shifts; a simple variable lies below them and stays put. If the
  // arrays' start goes from 20000 to 20007, an element descriptor at 20010 is now at 20017.
  if (moved != 0 && target >= arraysStart) target = static_cast<uint16_t>(target + moved);
  ReplaceInString(in, target, start, count, replacement);
}

}  // namespace okb
