// The command-string engine of PLAY and DRAW.
#include "sound_events/macro_string.h"

#include "base/errors.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/expr_variables.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/memory_checks.h"
#include "sound_events/event_trap_variables.h"

namespace okb {
namespace {

constexpr int kMaxDigits = 5;
// A VARPTR$ reference is a type byte (below 9) and the variable's address.
constexpr uint8_t kLargestReferenceType = 8;
constexpr uint16_t kReferenceLength = 3;
// Each X level keeps this much stack free for the handlers it runs.
constexpr uint16_t kStackWordsPerLevel = 50;

[[noreturn]] void Illegal(Interp& in) {
  RaiseError(in, kIllegalFunctionCall);
}

uint8_t Count(Interp& in) {
  return in.mem[fv::MacroStringCount];
}
uint16_t Pointer(Interp& in) {
  return in.mem.Word(fv::MacroStringPointer);
}

void SetString(Interp& in, uint16_t start, uint16_t pointer, uint8_t count) {
  in.mem.SetWord(fv::MacroStringStart, start);
  in.mem.SetWord(fv::MacroStringPointer, pointer);
  in.mem.SetByte(fv::MacroStringCount, count);
}

// The byte at the current position as it stands (no blank skipping, no case folding).
uint8_t RawByte(Interp& in) {
  return in.mem[Pointer(in)];
}
void Advance(Interp& in) {
  in.mem.SetWord(fv::MacroStringPointer, static_cast<uint16_t>(Pointer(in) + 1));
  in.mem.SetByte(fv::MacroStringCount, static_cast<uint8_t>(Count(in) - 1));
}

// Codes 60h and above lose 20h, which makes the letters upper case.
uint8_t Folded(uint8_t c) {
  return c >= 0x60 ? static_cast<uint8_t>(c - 0x20) : c;
}

// The saved strings of the X levels sit on the stack as three words: the string's first
// character, the position to continue at and the count left there (on top). A level whose
// position is 0 is the bottom marker.
constexpr uint16_t kLevelBytes = 6;

void PushLevel(Interp& in, uint16_t start, uint16_t pointer, uint8_t count) {
  in.Push(start);
  in.Push(pointer);
  in.Push(count);
}

// Returns to the string an X level interrupted; false at the bottom marker (which is popped).
bool PopLevel(Interp& in) {
  uint8_t count = static_cast<uint8_t>(in.Pop());
  uint16_t pointer = in.Pop();
  uint16_t start = in.Pop();
  if (pointer == 0) return false;
  SetString(in, start, pointer, count);
  return true;
}

// The next command character, leaving finished substrings; kMacroEnd when the whole command
// string is done.
int NextCommandChar(Interp& in) {
  for (;;) {
    int c = MacroNextChar(in);
    if (c != kMacroEnd) return c;
    if (!PopLevel(in)) return kMacroEnd;
  }
}

bool IsNameChar(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || IsDigitChar(c) || c == '.';
}
bool IsTypeSuffix(uint8_t c) {
  return c == '%' || c == '!' || c == '#' || c == '$';
}

struct VariableReference {
  uint16_t address;  // of the value (a string's descriptor); 0 for a variable not yet made
  uint8_t type;
};

// A variable name of at most 40 characters ended by ";", looked up as program text would be.
// A name that does not exist yet reads as zero or as the empty string.
VariableReference ReadVariableName(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t length = 0;
  for (;;) {
    if (Count(in) == 0) Illegal(in);
    uint8_t c = Folded(RawByte(in));
    Advance(in);
    if (c == ';') break;
    if (length == fv::kMacroNameLength) Illegal(in);
    m.SetByte(Offset(fv::MacroNameBuffer, length++), c);
  }
  m.SetByte(Offset(fv::MacroNameBuffer, length), 0);
  // Only a plain name: a lookup that made an array could move the strings being run.
  if (length == 0 || m[fv::MacroNameBuffer] < 'A' || m[fv::MacroNameBuffer] > 'Z') Illegal(in);
  for (uint16_t i = 1; i < length; ++i) {
    uint8_t c = m[Offset(fv::MacroNameBuffer, i)];
    if (!IsNameChar(c) && !(i == length - 1 && IsTypeSuffix(c))) Illegal(in);
  }
  uint16_t savedTextPointer = in.textPointer;
  in.textPointer = fv::MacroNameBuffer;
  SetLookupMode(in, LookupMode::kSimpleOnly);
  uint16_t address = FindVariableNoCreate(in);
  uint8_t type = m[fv::LastVariableType];
  if (CurrentChar(in) != 0) Illegal(in);
  in.textPointer = savedTextPointer;
  return {address, type};
}

// The variable after "=" or X: a VARPTR$ reference when at least three characters are left
// and the first is a type code, otherwise a name and ";".
VariableReference ReadVariable(Interp& in) {
  if (Count(in) >= kReferenceLength && RawByte(in) <= kLargestReferenceType) {
    uint8_t type = RawByte(in);
    Advance(in);
    uint16_t address = RawByte(in);
    Advance(in);
    address = static_cast<uint16_t>(address | RawByte(in) << 8);
    Advance(in);
    if (type != kIntegerType && type != kStringType && type != kSingleType && type != kDoubleType) {
      Illegal(in);
    }
    // "O="+VARPTR$(N)+";" reads like the name form.
    MacroTakeChar(in, ';');
    return {address, type};
  }
  return ReadVariableName(in);
}

uint16_t VariableNumber(Interp& in) {
  VariableReference variable = ReadVariable(in);
  if (variable.type == kStringType) Illegal(in);
  if (variable.address == 0) return 0;
  LoadAccumulator(in, variable.type, variable.address);
  ConvertAccumulator(in, kIntegerType);
  return static_cast<uint16_t>(AccumulatorInteger(in));
}

// True when the string [start, start + length) is one of those being run: entering it again
// would come back to this X for ever.
bool AlreadyRunning(Interp& in, uint16_t start, uint8_t length) {
  uint32_t end = uint32_t{start} + length;
  if (in.mem.Word(fv::MacroStringStart) == start && uint32_t{Pointer(in)} + Count(in) == end) {
    return true;
  }
  for (uint16_t level = in.stackPointer;; level = static_cast<uint16_t>(level + kLevelBytes)) {
    uint8_t count = static_cast<uint8_t>(in.mem.Word(level));
    uint16_t pointer = in.mem.Word(Offset(level, 2));
    if (pointer == 0) return false;
    uint16_t levelStart = in.mem.Word(Offset(level, 4));
    if (levelStart == start && uint32_t{pointer} + count == end) return true;
  }
}

}  // namespace

int MacroPeekChar(Interp& in) {
  while (Count(in) != 0) {
    uint8_t c = RawByte(in);
    if (c != ' ') return Folded(c);
    Advance(in);
  }
  return kMacroEnd;
}

int MacroNextChar(Interp& in) {
  int c = MacroPeekChar(in);
  if (c != kMacroEnd) Advance(in);
  return c;
}

bool MacroTakeChar(Interp& in, uint8_t c) {
  if (MacroPeekChar(in) != c) return false;
  Advance(in);
  return true;
}

MacroNumber ReadMacroNumber(Interp& in) {
  bool negative = false;
  bool sign = false;
  if (MacroTakeChar(in, '+')) {
    sign = true;
  } else if (MacroTakeChar(in, '-')) {
    sign = negative = true;
  }
  uint32_t value = 0;
  if (MacroTakeChar(in, '=')) {
    value = VariableNumber(in);
  } else {
    int digits = 0;
    for (int c = MacroPeekChar(in); c >= '0' && c <= '9'; c = MacroPeekChar(in)) {
      // A sixth character after five digits is too long a number.
      if (digits == kMaxDigits) Illegal(in);
      Advance(in);
      value = value * 10 + static_cast<uint32_t>(c - '0');
      ++digits;
    }
    if (digits == kMaxDigits && Count(in) != 0) Illegal(in);
    if (digits == 0 && !sign) return MacroNumber{};
    if (value > 0xFFFF) Illegal(in);
    MacroTakeChar(in, ';');
  }
  if (negative) value = 0x10000u - value;
  return MacroNumber{true, static_cast<uint16_t>(value)};
}

void MacroAbandon(Interp& in) {
  // Down to the level just above the bottom marker, whose end finishes the statement.
  while (in.mem.Word(static_cast<uint16_t>(in.stackPointer + 2)) != 0) PopLevel(in);
  in.mem.SetByte(fv::MacroStringCount, 0);
}

void MacroSubstring(Interp& in, MacroNumber) {
  VariableReference variable = ReadVariable(in);
  if (variable.type != kStringType || variable.address == 0) Illegal(in);
  uint8_t length = in.mem[variable.address];
  uint16_t start = in.mem.Word(Offset(variable.address, 1));
  if (length == 0 || AlreadyRunning(in, start, length)) Illegal(in);
  CheckStackRoom(in, kStackWordsPerLevel);
  PushLevel(in, in.mem.Word(fv::MacroStringStart), Pointer(in), Count(in));
  SetString(in, start, start, length);
}

void RunMacroString(Interp& in, std::span<const MacroCommand> commands) {
  uint16_t descriptor = EvaluateString(in);
  uint8_t length = in.mem[descriptor];
  uint16_t start = in.mem.Word(Offset(descriptor, 1));
  // Nothing the commands do allocates a string, so the characters stay where they are.
  ReleaseTemporary(in, descriptor);
  CheckStackRoom(in, kLevelBytes / 2);
  PushLevel(in, 0, 0, 0);
  SetString(in, start, start, length);
  for (int c = NextCommandChar(in); c != kMacroEnd; c = NextCommandChar(in)) {
    const MacroCommand* command = nullptr;
    for (const MacroCommand& entry : commands) {
      if (entry.letter == c) {
        command = &entry;
        break;
      }
    }
    if (command == nullptr) Illegal(in);
    command->handler(in, command->takesNumber ? ReadMacroNumber(in) : MacroNumber{});
  }
}

}  // namespace okb
