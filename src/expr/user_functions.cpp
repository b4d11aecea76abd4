// DEF FN user functions, their calls with parameter blocks, DEF SEG and DEF USR.
#include "expr/user_functions.h"

#include <cstring>
#include <exception>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/expr_variables.h"
#include "expr/machine_access.h"
#include "expr/string_space.h"
#include "expr/variable_name.h"
#include "expr/variable_records.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/memory_checks.h"
#include "program/program_variables.h"
#include "program/text_scan.h"

namespace okb {

namespace {

// Bytes a value of `type` takes on the interpreter's stack (a string: its descriptor address).
uint16_t StackBytes(uint8_t type) {
  return type == kStringType ? 2 : type;
}

// A place in token text, including the embedded constant the text pointer may rest on, so
// that reading other text in between (the definition) does not lose it.
struct TextPosition {
  static constexpr uint16_t kConstantStateSize = fv::ConstantMarker + 2 - fv::ConstantCode;
  uint16_t textPointer;
  uint8_t constantState[kConstantStateSize];

  static TextPosition Save(Interp& in) {
    TextPosition position;
    position.textPointer = in.textPointer;
    std::memcpy(position.constantState, in.mem.At(fv::ConstantCode), kConstantStateSize);
    return position;
  }
  void Restore(Interp& in) const {
    std::memcpy(in.mem.At(fv::ConstantCode), constantState, kConstantStateSize);
    in.textPointer = textPointer;
  }
};

// The definition's next parameter (the text pointer is on it): its name as the records key
// it; the global variable of that name is created if missing, as any lookup does.
VariableName ReadParameter(Interp& in) {
  uint16_t start = in.textPointer;
  VariableName name = ParseVariableName(in);
  in.textPointer = start;
  SetLookupMode(in, LookupMode::kSimpleOnly);
  LocateVariable(in);
  return name;
}

// Evaluates the call's arguments against the definition's parameter list, the text pointer
// on the definition's '(' and `call` on the call's. Each argument, converted to its
// parameter's type, is pushed with the address of the parameter's name above it. Returns the
// number of parameters; the text pointer is left after the definition's ')' and `call`
// after the call's.
int EvaluateArguments(Interp& in, TextPosition& call) {
  uint16_t definition = in.textPointer;
  call.Restore(in);
  ExpectChar(in, '(');
  call = TextPosition::Save(in);
  int count = 0;
  for (;;) {
    in.textPointer = definition;
    NextChar(in);
    uint16_t nameAddress = in.textPointer;
    VariableName name = ReadParameter(in);
    uint8_t separator = CurrentChar(in);
    definition = in.textPointer;

    call.Restore(in);
    EvaluateExpression(in);
    ConvertAccumulator(in, name.type);
    CheckStackRoom(in, 5);
    PushAccumulator(in);
    in.Push(nameAddress);
    ++count;
    // Fewer or more arguments than parameters show as a separator that does not match.
    uint8_t c = CurrentChar(in);
    if (c != separator || (c != ',' && c != ')')) RaiseError(in, kSyntaxError);
    NextChar(in);
    call = TextPosition::Save(in);
    if (separator == ')') break;
  }
  in.textPointer = definition;
  NextChar(in);
  return count;
}

// Moves the pushed arguments into ParameterBuildArea, last parameter first, each as a
// VariableRecord with the parameter's name header and the argument as value.
void AssembleParameters(Interp& in, int count) {
  const DataArea& m = in.mem;
  const uint16_t records = static_cast<uint16_t>(fv::ParameterBuildArea + 4);
  m.SetWord(fv::ParameterBuildArea + 2, 0);
  uint16_t definition = in.textPointer;
  for (int i = 0; i < count; ++i) {
    in.textPointer = in.Pop();
    VariableName name = ParseVariableName(in);
    uint16_t size = m.Word(fv::ParameterBuildArea + 2);
    uint16_t recordSize =
        static_cast<uint16_t>(kRecordNameHeader + name.extensionLength + name.type);
    if (size + recordSize > fv::kParameterRecordsMax) RaiseError(in, kIllegalFunctionCall);
    uint16_t record = static_cast<uint16_t>(records + size);
    m.SetByte(record, name.type);
    m.SetByte(Offset(record, 1), name.first);
    m.SetByte(Offset(record, 2), name.second);
    m.SetByte(Offset(record, 3), name.extensionLength);
    std::memcpy(m.At(Offset(record, 4)), name.extension, name.extensionLength);
    uint16_t value = VariableRecordValue(m, record);
    m.Fill(value, 0, name.type);
    m.SetWord(fv::ParameterBuildArea + 2, static_cast<uint16_t>(size + recordSize));
    if (name.type == kStringType) {
      StoreStringIntoVariable(in, value, in.mem.Word(in.stackPointer));
    } else {
      m.Move(value, in.stackPointer, name.type);
    }
    in.stackPointer = static_cast<uint16_t>(in.stackPointer + StackBytes(name.type));
  }
  in.textPointer = definition;
}

// Saves the active ParameterBlock on the stack and makes the assembled block active.
void EnterFunction(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t activeBytes = static_cast<uint16_t>(4 + m.Word(fv::ParameterBlock + 2));
  uint16_t reserved = static_cast<uint16_t>((activeBytes + 1) & ~1);
  CheckStackRoom(in, static_cast<uint16_t>(reserved / 2));
  in.stackPointer = static_cast<uint16_t>(in.stackPointer - reserved);
  uint16_t copy = in.stackPointer;
  m.Move(copy, fv::ParameterBlock, activeBytes);
  uint16_t size = m.Word(fv::ParameterBuildArea + 2);
  m.Move(fv::ParameterBlock + 4, fv::ParameterBuildArea + 4, size);
  m.SetWord(fv::ParameterBlock + 2, size);
  m.SetWord(fv::ParameterBlock, copy);
  m.SetWord(fv::ParameterBuildArea + 2, 0);
  m.SetWord(fv::FunctionDepth, static_cast<uint16_t>(m.Word(fv::FunctionDepth) + 1));
  m.SetByte(fv::InFunction, 1);
}

// Puts the enclosing call's ParameterBlock back and frees its copy on the stack.
void LeaveFunction(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t copy = m.Word(fv::ParameterBlock);
  uint16_t bytes = static_cast<uint16_t>(4 + m.Word(static_cast<uint16_t>(copy + 2)));
  m.Move(fv::ParameterBlock, copy, bytes);
  in.stackPointer = static_cast<uint16_t>(copy + ((bytes + 1) & ~1));
  uint16_t depth = static_cast<uint16_t>(m.Word(fv::FunctionDepth) - 1);
  m.SetWord(fv::FunctionDepth, depth);
  m.SetByte(fv::InFunction, depth != 0 ? 1 : 0);
}

// An error anywhere in a call abandons every call in progress: the parameter blocks and the
// call depth are emptied as the stack reset empties them, so that no lookup after the error
// sees a parameter.
class AbandonCallsOnError {
 public:
  explicit AbandonCallsOnError(Interp& in) : in_(in), exceptions_(std::uncaught_exceptions()) {}
  ~AbandonCallsOnError() {
    if (std::uncaught_exceptions() > exceptions_) ResetFunctionCallState(in_);
  }
  AbandonCallsOnError(const AbandonCallsOnError&) = delete;
  AbandonCallsOnError& operator=(const AbandonCallsOnError&) = delete;

 private:
  Interp& in_;
  int exceptions_;
};

void DefineFunction(Interp& in) {
  if (in.mem.Word(fv::CurrentLineNumber) == fv::kDirectModeLine) RaiseError(in, kIllegalDirect);
  NextChar(in);
  uint16_t value = LocateUserFunction(in);
  in.mem.SetWord(value, in.textPointer);
  if (CurrentChar(in) == '(') {
    do {
      NextChar(in);
      SetLookupMode(in, LookupMode::kSimpleOnly);
      LocateVariable(in);
    } while (CurrentChar(in) == ',');
    ExpectChar(in, ')');
  }
  in.textPointer = StatementEndFrom(in.mem, in.textPointer);
  CurrentChar(in);
}

// True when the letters S, E, G follow (DEF SEG spells its word out).
bool ReadSegWord(Interp& in) {
  if (CurrentChar(in) != 'S') return false;
  uint16_t start = in.textPointer;
  if (NextChar(in) == 'E' && NextChar(in) == 'G') {
    NextChar(in);
    return true;
  }
  in.textPointer = start;
  return false;
}

}  // namespace

void StatementDef(Interp& in) {
  uint8_t c = CurrentChar(in);
  if (c == token::kFn) {
    DefineFunction(in);
  } else if (c == token::kUsr) {
    NextChar(in);
    DefineUsr(in);
  } else if (ReadSegWord(in)) {
    DefineSegment(in);
  } else {
    RaiseError(in, kSyntaxError);
  }
}

void FunctionFn(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t value = LocateUserFunction(in);
  uint8_t resultType = m.Byte(fv::LastVariableType);
  uint16_t definition = m.Word(value);
  if (definition == 0) RaiseError(in, kUndefinedUserFunction);
  TextPosition call = TextPosition::Save(in);
  AbandonCallsOnError guard(in);

  in.textPointer = definition;
  int count = 0;
  if (CurrentChar(in) == '(') count = EvaluateArguments(in, call);
  AssembleParameters(in, count);
  EnterFunction(in);
  EvaluateAfterEquals(in);
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  if (AccumulatorType(in) == kStringType && !IsTemporaryDescriptor(AccumulatorString(in))) {
    uint16_t descriptor = AccumulatorString(in);
    uint16_t characters = CopyToNewString(in, descriptor);
    PushTemporary(in, m.Byte(descriptor), characters);
  }
  LeaveFunction(in);
  ConvertAccumulator(in, resultType);
  call.Restore(in);
  CurrentChar(in);
}

}  // namespace okb
