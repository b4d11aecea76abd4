// Decoding string expressions, string assignments and MID$ statements into steps, and running
// them through the routines the string functions' handlers use.
#include "expr/decoded_strings.h"

#include "base/fixed_variables.h"
#include "expr/operators.h"
#include "expr/string_functions.h"
#include "expr/string_space.h"
#include "expr/variable_name.h"
#include "expr/variable_records.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "number/conversions.h"
#include "number/overflow_report.h"
#include "program/char_fetch.h"
#include "program/tokens.h"

namespace okb {
namespace {

// More subscripts than this are left to the token walk, as for numeric elements.
constexpr int kMostDecodedDimensions = 8;

// The type a CVI/CVS/CVD token (after the FD prefix) makes of a string's bytes, kStringType for
// MKI$/MKS$/MKD$, 0 for any other.
uint8_t ConversionType(uint8_t function) {
  switch (function) {
    case token::fd::kCvi:
      return kIntegerType;
    case token::fd::kCvs:
      return kSingleType;
    case token::fd::kCvd:
      return kDoubleType;
    case token::fd::kMki:
    case token::fd::kMks:
    case token::fd::kMkd:
      return kStringType;
    default:
      return 0;
  }
}

// The number type MKI$/MKS$/MKD$ take their bytes from.
uint8_t MadeType(uint8_t function) {
  return function == token::fd::kMki   ? kIntegerType
         : function == token::fd::kMks ? kSingleType
                                       : kDoubleType;
}

// Reads string expressions as the evaluator and the string functions' handlers read them, and
// emits their steps; any text they would refuse, or that is not covered, ends the decoding.
class StringDecoder {
 public:
  StringDecoder(Interp& in, DecodedOpList& list) : in_(in), list_(list) {}

  // An expression level at `precedence`, as EvaluateAtPrecedence (which holds its precedence
  // word) reads a string: its operands and what ends the level. A comparison or another
  // operator on a string inside it stays with the token walk.
  bool Level(uint8_t precedence = 0) {
    if (++list_.levels > kMaxDecodedOps) return false;
    Hold(2);
    if (!Operands()) return false;
    uint8_t c = CurrentChar(in_);
    if (c >= token::kGreater && c <= token::kIntegerDivide) {
      uint8_t other =
          IsRelationToken(c) ? kRelationPrecedence : kOperatorPrecedenceTable[c - token::kPlus];
      if (precedence < other) return false;
    }
    Hold(-2);
    return true;
  }

  // A comparison of strings as the operand of a numeric level at `precedence`: the level's
  // string operand with its +, the relation, and its right side, a level at the relations'
  // precedence.
  bool Comparison(uint8_t precedence) {
    if (precedence >= kRelationPrecedence) return false;
    int step = list_.count;
    if (!Emit(StringOpCode::kCompare) || !Operands()) return false;
    uint8_t mask = 0;
    for (uint8_t c = CurrentChar(in_); IsRelationToken(c); c = NextChar(in_)) {
      uint8_t bit = RelationBit(c);
      if (mask & bit) return false;
      mask |= bit;
    }
    if (mask == 0) return false;
    list_.ops[step].type = mask;
    // The left string waits on the stack.
    Hold(PushedBytes(kStringType));
    bool decoded = Level(kRelationPrecedence);
    Hold(-PushedBytes(kStringType));
    return decoded;
  }

  // A numeric expression as one kNumeric group.
  bool Numeric() {
    int group = list_.count;
    if (!Emit(StringOpCode::kNumeric) || !DecodeExpression(in_, list_)) return false;
    Close(group);
    return true;
  }

  // LEN ASC VAL INSTR, the text pointer on the token.
  bool NumericFunction() {
    uint8_t c = CurrentChar(in_);
    if (c == token::kInstr) {
      NextChar(in_);
      return Instr();
    }
    if (c == token::kPrefixFD) {
      uint8_t type = ConversionType(in_.mem[Offset(in_.textPointer, 1)]);
      if (type == 0 || type == kStringType) return false;
      ++in_.textPointer;
      NextChar(in_);
      return Emit(StringOpCode::kBytesValue, type) && Expect('(') && Level() && Expect(')');
    }
    if (c != token::kPrefixFF) return false;
    StringOpCode code;
    switch (in_.mem[Offset(in_.textPointer, 1)]) {
      case token::ff::kLen:
        code = StringOpCode::kLen;
        break;
      case token::ff::kAsc:
        code = StringOpCode::kAsc;
        break;
      case token::ff::kVal:
        code = StringOpCode::kVal;
        break;
      default:
        return false;
    }
    ++in_.textPointer;
    NextChar(in_);
    return Emit(code) && Expect('(') && Level() && Expect(')');
  }

  // A string variable, or an element of a string array, that exists: `*address` is its
  // descriptor, or 0 for an element, whose address the kNumeric group appended leaves.
  bool Target(uint16_t* address) {
    VariableName name = ParseVariableName(in_);
    if (name.type != kStringType) return false;
    uint8_t c = CurrentChar(in_);
    if (c == '(' || c == '[') {
      *address = 0;
      return Element(name, DecodedOpCode::kTargetElement);
    }
    uint16_t record = FindSimpleVariableRecord(in_, name);
    // The token walk creates it; the decoding waits for the tables that hold it.
    if (record == 0) return false;
    *address = VariableRecordValue(in_.mem, record);
    return true;
  }

  bool Expect(uint8_t c) {
    if (CurrentChar(in_) != c) return false;
    NextChar(in_);
    return true;
  }

  // What decoding has done so far, to read the same text another way. The text pointer of a
  // mark may rest on a constant's marker only where no other reading could begin.
  struct Mark {
    uint16_t textPointer;
    int count, levels, held, mostHeld;
  };
  Mark Here() const {
    return {in_.textPointer, list_.count, list_.levels, list_.held, list_.mostHeld};
  }
  void Back(const Mark& mark) {
    in_.textPointer = mark.textPointer;
    list_.count = mark.count;
    list_.levels = mark.levels;
    list_.held = mark.held;
    list_.mostHeld = mark.mostHeld;
  }

 private:
  bool Emit(StringOpCode code, uint8_t type = 0, uint16_t address = 0) {
    return EmitStep(static_cast<uint8_t>(code), type, address, 0);
  }

  bool EmitStep(uint8_t code, uint8_t type, uint16_t address, uint64_t value) {
    if (list_.count == kMaxDecodedOps) return false;
    list_.ops[list_.count++] = {code, type, address, value};
    return true;
  }

  // The group whose first step is at `group` ends here.
  void Close(int group) {
    list_.ops[group].address = static_cast<uint16_t>(list_.count - group - 1);
  }

  // A stack check of the token walk at this point, then `bytes` more held.
  void Hold(int bytes) {
    if (bytes > 0 && list_.held > list_.mostHeld) list_.mostHeld = list_.held;
    list_.held += bytes;
  }

  // The subscripts after the name and the step that selects the element, as one kNumeric
  // group: each subscript is an expression level and then waits on the stack.
  bool Element(const VariableName& name, DecodedOpCode select) {
    uint16_t record = FindArrayVariableRecord(in_, name);
    if (record == 0) return false;
    NextChar(in_);
    int group = list_.count;
    if (!Emit(StringOpCode::kNumeric)) return false;
    int dimensions = 0;
    for (;;) {
      int subscript = list_.count;
      if (!DecodeExpression(in_, list_)) return false;
      DecodedOp& last = list_.ops[list_.count - 1];
      if (list_.count == subscript + 1 &&
          last.code == static_cast<uint8_t>(DecodedOpCode::kLoadVariable)) {
        last.code = static_cast<uint8_t>(DecodedOpCode::kVariableSubscript);
      } else if (!EmitStep(static_cast<uint8_t>(DecodedOpCode::kSubscript), 0, 0, 0)) {
        return false;
      }
      Hold(2);
      ++dimensions;
      uint8_t c = CurrentChar(in_);
      if (c == ',') {
        NextChar(in_);
        continue;
      }
      if (c != ')' && c != ']') return false;
      NextChar(in_);
      break;
    }
    if (dimensions > kMostDecodedDimensions) return false;
    Hold(-2 * dimensions);
    if (!EmitStep(static_cast<uint8_t>(select), kStringType, record,
                  static_cast<uint64_t>(dimensions))) {
      return false;
    }
    Close(group);
    return true;
  }

  // A kExpression group: a string operand and the + of further ones, which a level of the
  // evaluator takes before looking at any other operator.
  bool Operands() {
    int group = list_.count;
    if (!Emit(StringOpCode::kExpression) || !Operand()) return false;
    while (CurrentChar(in_) == token::kPlus) {
      NextChar(in_);
      if (!Emit(StringOpCode::kConcatenate) || !Operand()) return false;
    }
    Close(group);
    return true;
  }

  // One operand, as ParseOperand reads a string one.
  bool Operand() {
    if (++list_.levels > kMaxDecodedOps) return false;
    uint8_t c = CurrentChar(in_);
    if (IsLetterChar(c)) return Variable();
    switch (c) {
      case '"':
        return Literal();
      case token::kPrefixFF:
        return StringFunction();
      case token::kPrefixFD: {
        // MKI$ MKS$ MKD$, whose number is the string's bytes.
        uint8_t function = in_.mem[Offset(in_.textPointer, 1)];
        if (ConversionType(function) != kStringType) return false;
        ++in_.textPointer;
        NextChar(in_);
        return Emit(StringOpCode::kMakeBytes, MadeType(function)) && Expect('(') && Numeric() &&
               Expect(')');
      }
      case token::kString:
        NextChar(in_);
        return StringOf();
      case token::kPlus:
        NextChar(in_);
        return Operand();
      case '(':
        NextChar(in_);
        return Level() && Expect(')');
      default:
        return false;
    }
  }

  bool Variable() {
    VariableName name = ParseVariableName(in_);
    if (name.type != kStringType) return false;
    uint8_t c = CurrentChar(in_);
    if (c == '(' || c == '[') return Element(name, DecodedOpCode::kLoadElement);
    uint16_t record = FindSimpleVariableRecord(in_, name);
    // A variable never assigned reads as the empty string without being created.
    uint16_t descriptor =
        record == 0 ? fv::EmptyStringDescriptor : VariableRecordValue(in_.mem, record);
    return Emit(StringOpCode::kVariable, 0, descriptor);
  }

  // A literal: described where it stands in the text, up to its closing quote, the line's end
  // or 255 characters.
  bool Literal() {
    const DataArea& m = in_.mem;
    auto start = static_cast<uint16_t>(in_.textPointer + 1);
    uint16_t end = start;
    while (m.Byte(end) != '"' && m.Byte(end) != 0 && end - start < 255) ++end;
    if (!Emit(StringOpCode::kLiteral, static_cast<uint8_t>(end - start), start)) return false;
    in_.textPointer = end;
    if (m.Byte(end) == '"') {
      NextChar(in_);
    } else {
      CurrentChar(in_);
    }
    return true;
  }

  // LEFT$ RIGHT$ MID$ CHR$ SPACE$ STR$, the text pointer on their prefix.
  bool StringFunction() {
    uint8_t function = in_.mem[Offset(in_.textPointer, 1)];
    StringOpCode code;
    switch (function) {
      case token::ff::kLeft:
        code = StringOpCode::kLeft;
        break;
      case token::ff::kRight:
        code = StringOpCode::kRight;
        break;
      case token::ff::kMid:
        code = StringOpCode::kMid;
        break;
      case token::ff::kChr:
        code = StringOpCode::kChr;
        break;
      case token::ff::kSpace:
        code = StringOpCode::kSpace;
        break;
      case token::ff::kStr:
        code = StringOpCode::kStr;
        break;
      case token::ff::kHex:
        code = StringOpCode::kHex;
        break;
      case token::ff::kOct:
        code = StringOpCode::kOct;
        break;
      default:
        return false;
    }
    ++in_.textPointer;
    NextChar(in_);
    int step = list_.count;
    if (!Emit(code) || !Expect('(')) return false;
    if (code != StringOpCode::kLeft && code != StringOpCode::kRight && code != StringOpCode::kMid) {
      return Numeric() && Expect(')');
    }
    if (!Level() || !Expect(',') || !Numeric()) return false;
    if (code == StringOpCode::kMid && CurrentChar(in_) == ',') {
      NextChar(in_);
      if (!Numeric()) return false;
      list_.ops[step].type = 1;
    }
    return Expect(')');
  }

  // An argument that is either a number or a string, as the handler finds from its value: a
  // decoded value has one type, so a numeric reading is tried first.
  bool NumericOrString(int step) {
    Mark mark = Here();
    if (Numeric()) {
      list_.ops[step].type = 0;
      return true;
    }
    Back(mark);
    list_.ops[step].type = 1;
    return Level();
  }

  // STRING$(n, x), after the token.
  bool StringOf() {
    int step = list_.count;
    return Emit(StringOpCode::kStringOf) && Expect('(') && Numeric() && Expect(',') &&
           NumericOrString(step) && Expect(')');
  }

  // INSTR([n,] a$, b$), after the token.
  bool Instr() {
    int step = list_.count;
    if (!Emit(StringOpCode::kInstr) || !Expect('(')) return false;
    Mark mark = Here();
    if (Numeric() && Expect(',')) {
      list_.ops[step].type = 1;
    } else {
      Back(mark);
    }
    return Level() && Expect(',') && Level() && Expect(')');
  }

  Interp& in_;
  DecodedOpList& list_;
};

const DecodedOp* RunLevel(Interp& in, const DecodedOp* op);

// A kNumeric group. One constant or variable (a count, a position) is loaded here as the step
// loop would load it.
const DecodedOp* RunNumeric(Interp& in, const DecodedOp* op) {
  const DecodedOp* first = op + 1;
  const DecodedOp* end = first + op->address;
  if (op->address == 1 && first->code == static_cast<uint8_t>(DecodedOpCode::kLoadConstant)) {
    SetOverflowNoticeState(in, 0);
    LoadConstantBits(in, first->type, first->value);
  } else if (op->address == 1 &&
             first->code == static_cast<uint8_t>(DecodedOpCode::kLoadVariable)) {
    SetOverflowNoticeState(in, 0);
    LoadAccumulator(in, first->type, first->address);
  } else {
    RunDecodedOps(in, first, end);
  }
  return end;
}

// A kNumeric group whose value is a count or a character code. An integer constant in range is
// loaded as RunNumeric loads it and is the byte AccumulatorByte would find; a single variable
// in range is loaded and converted as AccumulatorByte converts it.
const DecodedOp* RunByte(Interp& in, const DecodedOp* op, uint8_t* value) {
  const DecodedOp* first = op + 1;
  if (op->address == 1 && first->code == static_cast<uint8_t>(DecodedOpCode::kLoadConstant) &&
      first->type == kIntegerType && static_cast<uint16_t>(first->value) <= 255) {
    SetOverflowNoticeState(in, 0);
    LoadConstantBits(in, kIntegerType, first->value);
    *value = static_cast<uint8_t>(first->value);
    return first + 1;
  }
  int16_t integer;
  if (op->address == 1 && first->code == static_cast<uint8_t>(DecodedOpCode::kLoadVariable) &&
      first->type == kSingleType) {
    SetOverflowNoticeState(in, 0);
    LoadAccumulator(in, kSingleType, first->address);
    if (RoundSingleToInteger(AccumulatorSingle(in), &integer) && integer >= 0 && integer <= 255) {
      SetAccumulatorInteger(in, integer);
      *value = static_cast<uint8_t>(integer);
    } else {
      // "Overflow" or "Illegal function call", raised by the conversion itself.
      *value = AccumulatorByte(in);
    }
    return first + 1;
  }
  const DecodedOp* end = RunNumeric(in, op);
  *value = AccumulatorByte(in);
  return end;
}

StringOpCode CodeOf(const DecodedOp* op) {
  return static_cast<StringOpCode>(op->code);
}

// A function: the evaluator lets a built-in function show one notice.
const DecodedOp* RunFunction(Interp& in, const DecodedOp* op) {
  SetOverflowNoticeState(in, 1);
  const DecodedOp* next = op + 1;
  switch (CodeOf(op)) {
    case StringOpCode::kLeft:
    case StringOpCode::kRight: {
      next = RunLevel(in, next);
      uint16_t source = AccumulatorString(in);
      uint8_t count;
      next = RunByte(in, next, &count);
      if (CodeOf(op) == StringOpCode::kLeft) {
        LeftOfString(in, source, count);
      } else {
        RightOfString(in, source, count);
      }
      return next;
    }
    case StringOpCode::kMid: {
      next = RunLevel(in, next);
      uint16_t source = AccumulatorString(in);
      uint8_t start;
      next = RunByte(in, next, &start);
      RequirePosition(in, start);
      uint8_t count = 255;
      if (op->type != 0) next = RunByte(in, next, &count);
      MidOfString(in, source, start, count);
      return next;
    }
    case StringOpCode::kChr:
    case StringOpCode::kSpace:
    case StringOpCode::kStr:
    case StringOpCode::kHex:
    case StringOpCode::kOct:
    case StringOpCode::kMakeBytes:
      next = RunNumeric(in, next);
      SetOverflowNoticeState(in, 1);
      switch (CodeOf(op)) {
        case StringOpCode::kStr:
          NumberAsText(in);
          break;
        case StringOpCode::kChr:
          FilledString(in, 1, AccumulatorByte(in));
          break;
        case StringOpCode::kSpace:
          FilledString(in, AccumulatorByte(in), ' ');
          break;
        case StringOpCode::kHex:
          HexOfNumber(in);
          break;
        case StringOpCode::kOct:
          OctalOfNumber(in);
          break;
        default:
          NumberAsBytes(in, op->type);
          break;
      }
      return next;
    case StringOpCode::kStringOf: {
      uint8_t count;
      next = RunByte(in, next, &count);
      next = op->type == 0 ? RunNumeric(in, next) : RunLevel(in, next);
      FilledString(in, count, FillCharacter(in));
      return next;
    }
    case StringOpCode::kLen:
    case StringOpCode::kAsc:
    case StringOpCode::kVal:
    case StringOpCode::kBytesValue:
      next = RunLevel(in, next);
      SetOverflowNoticeState(in, 1);
      switch (CodeOf(op)) {
        case StringOpCode::kLen:
          LengthOfString(in);
          break;
        case StringOpCode::kAsc:
          CodeOfString(in);
          break;
        case StringOpCode::kVal:
          ValueOfString(in);
          break;
        default:
          BytesAsNumber(in, op->type);
          break;
      }
      return next;
    case StringOpCode::kInstr: {
      uint8_t start = 1;
      if (op->type != 0) {
        next = RunByte(in, next, &start);
        RequirePosition(in, start);
      }
      next = RunLevel(in, next);
      uint16_t searched = AccumulatorString(in);
      next = RunLevel(in, next);
      FindString(in, start, searched, AccumulatorString(in));
      return next;
    }
    default:
      return next;
  }
}

// A comparison: the relation's result in the accumulator.
const DecodedOp* RunComparison(Interp& in, const DecodedOp* op) {
  const DecodedOp* next = RunLevel(in, op + 1);
  uint16_t left = AccumulatorString(in);
  next = RunLevel(in, next);
  SetAccumulatorInteger(in,
                        RelationResult(op->type, CompareStrings(in, left, AccumulatorString(in))));
  return next;
}

const DecodedOp* RunCompoundOperand(Interp& in, const DecodedOp* op);

// One operand; returns the step after it. Literals and variables, the most frequent, are run
// in place.
[[gnu::always_inline]] inline const DecodedOp* RunOperand(Interp& in, const DecodedOp* op) {
  switch (CodeOf(op)) {
    case StringOpCode::kLiteral:
      PushTemporary(in, op->type, op->address);
      return op + 1;
    case StringOpCode::kVariable:
      SetAccumulatorString(in, op->address);
      return op + 1;
    default:
      return RunCompoundOperand(in, op);
  }
}

// An element, a parenthesis or a function.
const DecodedOp* RunCompoundOperand(Interp& in, const DecodedOp* op) {
  switch (CodeOf(op)) {
    case StringOpCode::kNumeric:
      // An element: its subscripts and the selection.
      return RunNumeric(in, op);
    case StringOpCode::kExpression:
      return RunLevel(in, op);
    default:
      return RunFunction(in, op);
  }
}

// A kExpression group: the level resets the notice state after its first operand.
const DecodedOp* RunLevel(Interp& in, const DecodedOp* op) {
  const DecodedOp* end = op + 1 + op->address;
  const DecodedOp* next = RunOperand(in, op + 1);
  SetOverflowNoticeState(in, 0);
  while (next != end) {
    uint16_t left = AccumulatorString(in);
    next = RunOperand(in, next + 1);
    ConcatenateStrings(in, left, AccumulatorString(in));
  }
  return end;
}

// The statement ends here: its ':' or end byte in the program text.
bool AtStatementEnd(Interp& in, DecodedStatement& entry) {
  bool onConstant =
      in.textPointer == fv::ConstantMarker || in.textPointer == fv::ConstantMarker + 1;
  if (!IsEndOfStatement(CurrentChar(in)) || onConstant) return false;
  entry.end = in.textPointer;
  return true;
}

bool DecodeAssignment(Interp& in, DecodedStatement& entry, StringDecoder& decoder) {
  uint16_t target;
  if (!decoder.Target(&target) || !decoder.Expect(token::kEqual) || !decoder.Level() ||
      !AtStatementEnd(in, entry)) {
    return false;
  }
  entry.kind = DecodedKind::kStringLet;
  entry.target = target;
  entry.elementTarget = target == 0;
  return true;
}

// MID$(v$, p [, n]) = r$, the text pointer on the character after the token.
bool DecodeMid(Interp& in, DecodedStatement& entry, StringDecoder& decoder) {
  uint16_t target;
  if (!decoder.Expect('(') || !decoder.Target(&target) || !decoder.Expect(',') ||
      !decoder.Numeric()) {
    return false;
  }
  entry.type = 0;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    if (!decoder.Numeric()) return false;
    entry.type = 1;
  }
  if (!decoder.Expect(')') || !decoder.Expect(token::kEqual) || !decoder.Level() ||
      !AtStatementEnd(in, entry)) {
    return false;
  }
  entry.kind = DecodedKind::kMidStatement;
  entry.target = target;
  entry.elementTarget = target == 0;
  return true;
}

}  // namespace

bool DecodeStringFunction(Interp& in, DecodedOpList& list) {
  return StringDecoder(in, list).NumericFunction();
}

bool AtStringOperand(Interp& in) {
  uint8_t c = CurrentChar(in);
  switch (c) {
    case '"':
    case token::kString:
      return true;
    case token::kPrefixFF:
      switch (in.mem[Offset(in.textPointer, 1)]) {
        case token::ff::kLeft:
        case token::ff::kRight:
        case token::ff::kMid:
        case token::ff::kChr:
        case token::ff::kSpace:
        case token::ff::kStr:
        case token::ff::kHex:
        case token::ff::kOct:
          return true;
        default:
          return false;
      }
    case token::kPrefixFD:
      return ConversionType(in.mem[Offset(in.textPointer, 1)]) == kStringType;
    default:
      break;
  }
  if (!IsLetterChar(c)) return false;
  uint16_t name = in.textPointer;
  bool isString = ParseVariableName(in).type == kStringType;
  in.textPointer = name;
  return isString;
}

bool DecodeStringComparison(Interp& in, DecodedOpList& list, uint8_t precedence) {
  return StringDecoder(in, list).Comparison(precedence);
}

const DecodedOp* RunDecodedStringFunction(Interp& in, const DecodedOp* op) {
  const DecodedOp* step = op + 1;
  const DecodedOp* next =
      CodeOf(step) == StringOpCode::kCompare ? RunComparison(in, step) : RunFunction(in, step);
  // The level around the function shows notices again.
  SetOverflowNoticeState(in, 0);
  return next - 1;
}

bool DecodeStringStatement(Interp& in, DecodedStatement& entry, DecodedOpList& list) {
  StringDecoder decoder(in, list);
  // At a statement's start: in the program text, on no constant.
  const StringDecoder::Mark start = decoder.Here();
  uint8_t c = CurrentChar(in);
  if (c == token::kLet) c = NextChar(in);
  bool decoded = false;
  if (c >= 'A' && c <= 'Z') {
    decoded = DecodeAssignment(in, entry, decoder);
  } else if (c == token::kPrefixFF && in.mem[Offset(in.textPointer, 1)] == token::ff::kMid) {
    ++in.textPointer;
    NextChar(in);
    decoded = DecodeMid(in, entry, decoder);
  }
  if (!decoded) decoder.Back(start);
  return decoded;
}

bool RunDecodedStringStatement(Interp& in, const DecodedStatement& entry) {
  if (!DecodedOpsHaveRoom(in, entry.stackBytes)) return false;
  const DecodedOp* op = in.exec.decoded.ops.data() + entry.firstOp;
  uint16_t target = entry.target;
  if (entry.elementTarget) {
    const DecodedOp* end = op + 1 + op->address;
    target = RunDecodedOps(in, op + 1, end);
    op = end;
  }
  if (entry.kind == DecodedKind::kStringLet) {
    RunLevel(in, op);
    // The level leaves a string: the assignment's conversion has nothing to do.
    StoreStringIntoVariable(in, target, AccumulatorString(in));
  } else {
    PrepareMidTarget(in, target);
    uint8_t start;
    op = RunByte(in, op, &start);
    RequirePosition(in, start);
    uint8_t count = 255;
    if (entry.type != 0) op = RunByte(in, op, &count);
    RunLevel(in, op);
    ReplaceInString(in, target, start, count, RequireStringAndRelease(in));
  }
  in.textPointer = entry.end;
  return true;
}

}  // namespace okb
