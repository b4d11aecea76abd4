// PRINT USING: the format string taken apart into fields and literal text.
#include "console/print_using.h"

#include "base/errors.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/string_space.h"
#include "files/file_io.h"
#include "number/accumulator.h"
#include "number/math_variables.h"
#include "number/print_using.h"
#include "program/char_fetch.h"

namespace okb {

namespace {

// A field of the format: what it prints and how many format characters it takes.
struct Field {
  enum Kind { kNone, kString, kNumber } kind = kNone;
  int length = 0;
  int stringWidth = 0;  // 0: the whole string
  uint8_t flags = 0;
  int digitsBefore = 0;  // P
  int digitsAfter = 0;   // D
};

class Format {
 public:
  Format(const uint8_t* text, int length) : text_(text), length_(length) {}

  int length() const { return length_; }
  uint8_t At(int position) const { return position < length_ ? text_[position] : 0; }

  Field FieldAt(int position) const {
    Field field = StringFieldAt(position);
    if (field.kind == Field::kNone) field = NumericFieldAt(position);
    return field;
  }

 private:
  Field StringFieldAt(int position) const {
    Field field;
    uint8_t c = At(position);
    if (c == '!' || c == '&') {
      field.kind = Field::kString;
      field.length = 1;
      field.stringWidth = c == '!' ? 1 : 0;
    } else if (c == '\\') {
      int end = position + 1;
      while (end < length_ && text_[end] == ' ') ++end;
      if (end < length_ && text_[end] == '\\') {
        field.kind = Field::kString;
        field.length = end - position + 1;
        field.stringWidth = field.length;
      }
    }
    return field;
  }

  // The characters that can begin the digits of a numeric field: "#", ".#", "$$", "**".
  int NumericStartLength(int position, Field* field) const {
    uint8_t c = At(position);
    uint8_t next = At(position + 1);
    if (c == '#' || (c == '.' && next == '#')) return 0;
    if (c == '$' && next == '$') {
      field->flags |= using_flag::kFloatingDollar;
      field->digitsBefore += 2;
      return 2;
    }
    if (c == '*' && next == '*') {
      field->flags |= using_flag::kStarFill;
      field->digitsBefore += 2;
      if (At(position + 2) != '$') return 2;
      field->flags |= using_flag::kFloatingDollar;
      field->digitsBefore += 1;
      return 3;
    }
    return -1;
  }

  Field NumericFieldAt(int position) const {
    Field field;
    int i = position;
    bool leadingPlus = At(i) == '+';
    if (leadingPlus) {
      field.flags |= using_flag::kPlusSign;
      field.digitsBefore = 1;
      ++i;
    }
    int startLength = NumericStartLength(i, &field);
    if (startLength < 0) return Field{};
    i += startLength;
    bool point = false;
    for (; i < length_; ++i) {
      uint8_t c = text_[i];
      if (c == '#') {
        ++(point ? field.digitsAfter : field.digitsBefore);
      } else if (c == ',' && !point) {
        ++field.digitsBefore;
        field.flags |= using_flag::kCommas;
      } else if (c == '.' && !point) {
        point = true;
        field.digitsAfter = 1;
      } else {
        break;
      }
    }
    if (i + 4 <= length_ && text_[i] == '^' && text_[i + 1] == '^' && text_[i + 2] == '^' &&
        text_[i + 3] == '^') {
      field.flags |= using_flag::kExponent;
      i += 4;
    }
    if (!leadingPlus && (At(i) == '-' || At(i) == '+')) {
      field.flags |= using_flag::kTrailingSign;
      if (At(i) == '+') field.flags |= using_flag::kPlusSign;
      ++i;
    }
    field.kind = Field::kNumber;
    field.length = i - position;
    return field;
  }

  const uint8_t* text_;
  int length_;
};

void PrintStringField(Interp& in, const Field& field) {
  EvaluateExpression(in);
  if (AccumulatorType(in) != kStringType) RaiseError(in, kTypeMismatch);
  uint16_t descriptor = AccumulatorString(in);
  int length = in.mem[descriptor];
  uint16_t characters = in.mem.Word(Offset(descriptor, 1));
  int width = field.stringWidth == 0 ? length : field.stringWidth;
  WriteAreaBytes(in, characters, static_cast<uint16_t>(width < length ? width : length));
  for (int i = length; i < width; ++i) WriteChar(in, ' ');
  ReleaseTemporary(in, descriptor);
}

void PrintNumericField(Interp& in, const Field& field) {
  EvaluateExpression(in);
  if (AccumulatorType(in) == kStringType) RaiseError(in, kTypeMismatch);
  if (field.digitsBefore + field.digitsAfter >= 25) RaiseError(in, kIllegalFunctionCall);
  uint16_t text = FormatUsingNumber(in, field.flags | using_flag::kPrintUsingCall,
                                    static_cast<uint8_t>(field.digitsBefore),
                                    static_cast<uint8_t>(field.digitsAfter));
  WriteAreaBytes(in, text, in.mem.TextLength(text));
}

// Where the value list stands while the format is worked through.
struct ListState {
  bool ended = false;
  bool newLineAtEnd = false;
  bool printedInPass = false;
};

// Reads the separator after a value: ";" or "," (which only separate here) or the end of the
// statement, where the line is ended unless a separator came last.
void TakeSeparator(Interp& in, ListState* list) {
  uint8_t separator = CurrentChar(in);
  if (IsEndOfStatement(separator)) {
    list->ended = true;
    list->newLineAtEnd = true;
  } else if (separator == ';' || separator == ',') {
    list->ended = IsEndOfStatement(NextChar(in));
  } else {
    RaiseError(in, kSyntaxError);
  }
}

// The literal characters of the format between two fields, written out together before the
// next field's value is evaluated.
class LiteralRun {
 public:
  explicit LiteralRun(Interp& in) : in_(in) {}
  void Add(uint8_t c) { text_[length_++] = c; }
  void Write() {
    WriteBytes(in_, text_, length_);
    length_ = 0;
  }

 private:
  Interp& in_;
  uint8_t text_[255];
  uint32_t length_ = 0;
};

// One pass through the format from its first character. Once the list has ended the pass
// stops at the next field.
void PrintPass(Interp& in, const Format& format, ListState* list) {
  list->printedInPass = false;
  LiteralRun literal(in);
  for (int position = 0; position < format.length();) {
    Field field = format.FieldAt(position);
    if (field.kind == Field::kNone) {
      // "_" makes the next character an ordinary one; the last character always is.
      uint8_t c = format.At(position);
      if (c == '_' && position + 1 < format.length()) c = format.At(++position);
      literal.Add(c);
      ++position;
      continue;
    }
    literal.Write();
    if (list->ended) return;
    if (field.kind == Field::kString) {
      PrintStringField(in, field);
    } else {
      PrintNumericField(in, field);
    }
    list->printedInPass = true;
    position += field.length;
    TakeSeparator(in, list);
  }
  literal.Write();
}

}  // namespace

void PrintUsing(Interp& in) {
  EvaluateExpression(in);
  if (AccumulatorType(in) != kStringType) RaiseError(in, kTypeMismatch);
  uint16_t formatDescriptor = AccumulatorString(in);
  ExpectChar(in, ';');
  int formatLength = in.mem[formatDescriptor];
  if (formatLength == 0) RaiseError(in, kIllegalFunctionCall);
  // The values may move strings about, so the format is read from a copy of its characters.
  uint8_t formatText[255];
  uint16_t formatAddress = in.mem.Word(Offset(formatDescriptor, 1));
  for (int i = 0; i < formatLength; ++i) {
    formatText[i] = in.mem[Offset(formatAddress, i)];
  }
  Format format(formatText, formatLength);

  ListState list;
  list.ended = IsEndOfStatement(CurrentChar(in));
  for (;;) {
    PrintPass(in, format, &list);
    if (list.ended) break;
    if (!list.printedInPass) RaiseError(in, kIllegalFunctionCall);
  }
  if (list.newLineAtEnd) NewLine(in);
  ReleaseTemporary(in, formatDescriptor);
}

}  // namespace okb
