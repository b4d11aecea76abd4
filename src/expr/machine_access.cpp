// PEEK, POKE, INP, OUT, WAIT, DEF SEG, USR, CALL and CALLS on the emulated PC.
#include "expr/machine_access.h"

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "base/machine_routines.h"
#include "expr/access_variables.h"
#include "expr/evaluator.h"
#include "expr/expr_variables.h"
#include "expr/function_table.h"
#include "expr/routine_services.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "number/accumulator.h"
#include "program/char_fetch.h"
#include "program/memory_checks.h"

namespace okb {

namespace {

// CALL and CALLS need this many free stack words for the routine.
constexpr uint16_t kRoutineStackWords = 32;
// WAIT gives the host a moment after this many unsuccessful reads.
constexpr int kWaitReadsPerPause = 1024;

// The registers a routine starts with: DS, ES and SS are the data segment, the stack is the
// interpreter's (with the far return address on top), CS:IP the routine in the user segment.
RoutineRegisters EntryRegisters(Interp& in, uint16_t offset) {
  RoutineRegisters r;
  uint16_t dataSegment = in.machine.MachGetDataSegment();
  in.Push(kRoutineStubSegment);
  in.Push(kReturnAddress);
  r.sp = in.stackPointer;
  r.ds = r.es = r.ss = dataSegment;
  r.cs = in.mem.Word(fv::UserSegment);
  r.ip = offset;
  return r;
}

// The USR slot named by the digit constant after USR (none is slot 0); leaves the text
// pointer on the character after it.
uint8_t UsrSlot(Interp& in) {
  uint8_t c = CurrentChar(in);
  if (c < constant::kDigitZero || c > constant::kDigitNine) return 0;
  NextChar(in);
  return static_cast<uint8_t>(c - constant::kDigitZero);
}

// CALL and CALLS: the routine's offset from the named simple variable, the argument
// addresses pushed first to last (CALLS with the data segment before each offset).
void CallRoutine(Interp& in, bool farArguments) {
  const DataArea& m = in.mem;
  SetLookupMode(in, LookupMode::kSimpleOnly);
  uint16_t variable = LocateVariable(in);
  uint8_t type = m.Byte(fv::LastVariableType);
  if (type == kStringType) RaiseError(in, kTypeMismatch);
  LoadAccumulator(in, type, variable);
  uint16_t offset = AccumulatorToAddress(in);
  CheckStackRoom(in, kRoutineStackWords);
  // Machine code may write anywhere, the interpreter's own memory included.
  in.exec.checkDataArea = false;
  ForgetDecodedStatements(in.exec);
  uint16_t stackBefore = in.stackPointer;
  if (CurrentChar(in) == '(') {
    // Creating a simple variable moves the arrays; an element address already pushed would
    // then be stale, so that order is refused.
    bool elementPushed = false;
    for (;;) {
      NextChar(in);
      uint16_t arraysStart = m.Word(fv::ArraysStart);
      uint16_t address = LocateVariable(in);
      if (elementPushed && m.Word(fv::ArraysStart) != arraysStart) {
        RaiseError(in, kIllegalFunctionCall);
      }
      if (address >= m.Word(fv::ArraysStart)) elementPushed = true;
      CheckStackRoom(in, kRoutineStackWords);
      if (farArguments) in.Push(in.machine.MachGetDataSegment());
      in.Push(address);
      if (CurrentChar(in) != ',') break;
    }
    ExpectChar(in, ')');
  }
  RoutineRegisters registers = EntryRegisters(in, offset);
  RoutineServices services(in);
  services.Run(registers);
  // The routine removes its arguments with its far return; the statement goes on from the
  // stack as it was whatever the routine did.
  in.stackPointer = stackBefore;
}

}  // namespace

uint32_t UserLinearAddress(Interp& in, uint16_t offset) {
  return ((uint32_t{in.mem.Word(fv::UserSegment)} << 4) + offset) & (MachineLayer::kMemorySize - 1);
}

void InitialiseMachineAccess(Interp& in) {
  const DataArea& m = in.mem;
  m.SetWord(fv::UserSegment, in.machine.MachGetDataSegment());
  for (uint16_t slot = 0; slot < fv::kUsrSlots; ++slot) {
    m.SetWord(static_cast<uint16_t>(fv::UsrAddressTable + 2 * slot), fv::kUsrUndefined);
  }
  for (int helper = 0; helper < kHelperCount; ++helper) {
    uint16_t entry = static_cast<uint16_t>(fv::UsrHelperTable + 4 * helper);
    m.SetWord(entry, static_cast<uint16_t>(kFirstHelperAddress + helper));
    m.SetWord(Offset(entry, 2), kRoutineStubSegment);
  }
}

void FunctionPeek(Interp& in) {
  EvaluateFunctionArgument(in);
  uint16_t offset = AccumulatorToAddress(in);
  SetAccumulatorInteger(in, in.machine.MachPeek(UserLinearAddress(in, offset)));
}

void StatementPoke(Interp& in) {
  uint16_t offset = EvaluateAddress(in);
  ExpectChar(in, ',');
  uint8_t value = EvaluateByte(in);
  uint32_t linear = UserLinearAddress(in, offset);
  // What the program writes into the interpreter's own memory is its own business.
  if ((linear >> 16) == MachineLayer::kDataSegment >> 12) {
    in.exec.checkDataArea = false;
    // Program text, variables and arrays lie below ArraysEnd, and so do the DEF types.
    if ((linear & 0xFFFF) < in.mem.Word(fv::ArraysEnd)) ForgetDecodedStatements(in.exec);
  }
  in.machine.MachPoke(linear, value);
}

void FunctionInp(Interp& in) {
  EvaluateFunctionArgument(in);
  uint16_t port = AccumulatorToAddress(in);
  SetAccumulatorInteger(in, in.machine.MachPortIn(port));
}

void StatementOut(Interp& in) {
  uint16_t port = EvaluateAddress(in);
  ExpectChar(in, ',');
  uint8_t value = EvaluateByte(in);
  in.machine.MachPortOut(port, value);
}

void StatementWait(Interp& in) {
  uint16_t port = EvaluateAddress(in);
  ExpectChar(in, ',');
  uint8_t mask = EvaluateByte(in);
  uint8_t invert = 0;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    invert = EvaluateByte(in);
  }
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  bool eventSeen = false;
  for (int reads = 1; ((in.machine.MachPortIn(port) ^ invert) & mask) == 0; ++reads) {
    if (in.machine.MachTakeEventFlag()) {
      eventSeen = true;
      in.upward.pollEvents(in);
    }
    if (reads % kWaitReadsPerPause == 0) in.machine.MachWait(1);
  }
  // Other events the poll took the flag for are left for the statement loop.
  if (eventSeen) in.machine.RaiseEventFlag();
}

void FunctionUsr(Interp& in) {
  const DataArea& m = in.mem;
  uint8_t slot = UsrSlot(in);
  EvaluateFunctionArgument(in);
  uint16_t offset = m.Word(static_cast<uint16_t>(fv::UsrAddressTable + 2 * slot));
  if (offset == fv::kUsrUndefined) RaiseError(in, kIllegalFunctionCall);
  uint8_t type = AccumulatorType(in);
  uint16_t descriptor = 0;
  if (type == kStringType) {
    descriptor = AccumulatorString(in);
    ReleaseTemporary(in, descriptor);
  }
  uint16_t stackBefore = in.stackPointer;
  CheckStackRoom(in, kRoutineStackWords);
  in.exec.checkDataArea = false;
  ForgetDecodedStatements(in.exec);
  RoutineRegisters registers = EntryRegisters(in, offset);
  registers.ax = type;
  registers.bx = fv::NumericAccumulator;
  registers.dx = descriptor;
  registers.bp = fv::UsrHelperTable;
  RoutineServices services(in);
  services.Run(registers);
  in.stackPointer = stackBefore;
  // Whatever the routine left is the value; a type byte it broke is refused.
  type = AccumulatorType(in);
  if (type != kIntegerType && type != kStringType && type != kSingleType && type != kDoubleType) {
    RaiseError(in, kIllegalFunctionCall);
  }
}

void StatementCall(Interp& in) {
  CallRoutine(in, false);
}

void StatementCalls(Interp& in) {
  CallRoutine(in, true);
}

void DefineSegment(Interp& in) {
  uint16_t segment = in.machine.MachGetDataSegment();
  if (CurrentChar(in) == token::kEqual) {
    NextChar(in);
    segment = EvaluateAddress(in);
  }
  in.mem.SetWord(fv::UserSegment, segment);
}

void DefineUsr(Interp& in) {
  uint8_t slot = UsrSlot(in);
  ExpectChar(in, token::kEqual);
  uint16_t offset = EvaluateAddress(in);
  in.mem.SetWord(static_cast<uint16_t>(fv::UsrAddressTable + 2 * slot), offset);
}

}  // namespace okb
