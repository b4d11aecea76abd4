// The layout of the data area at start-up and CLEAR, and the resets of RUN, NEW, CLEAR and errors.
#include "core/memory_layout.h"

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/control_flow.h"
#include "core/direct_mode.h"
#include "expr/evaluator.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "files/file_io.h"
#include "number/overflow_report.h"
#include "number/random.h"
#include "program/char_fetch.h"
#include "program/line_store.h"
#include "program/program_variables.h"
#include "sound_events/event_traps.h"
#include "sound_events/sound_statements.h"

namespace okb {
namespace {

// Divides the data area and empties its regions again. File blocks and program text are placed
// upward from the fixed variables, string space and stack downward from the top, and the bounds
// are kept as words in the data area. LayOutDataArea must come first, because the resets read the
// bounds it stores; VariablesStart is not among them and must be set before ResetVariables or
// CLEAR. ResetVariables ends in ResetStack, and CLEAR may move the upper regions before calling
// it.
constexpr uint16_t kFixedFileBlockBase = fv::kFixedVariablesEnd;
constexpr uint16_t kFileBlockHeaderSize = 188;
constexpr uint16_t kLargestStack = 512;
constexpr uint16_t kSmallestClearStack = 240;

// Places the stack and string space below `top`, leaving `stackSize` bytes for the stack.
void SetTopRegions(Interp& in, uint16_t top, uint16_t stackSize) {
  uint16_t floor = static_cast<uint16_t>(top - stackSize);
  in.mem.SetWord(fv::StackFloor, floor);
  in.mem.SetWord(fv::DynamicBlockBottom, floor);
  // The zero byte belongs to neither region: with top 60000 and a 512-byte stack, the floor is
  // 59488, the zero is at 59487 and strings end at 59486.
  in.mem.SetByte(Offset(floor, -1), 0);
  in.mem.SetWord(fv::StringSpaceTop, static_cast<uint16_t>(floor - 2));
  in.mem.SetWord(fv::StackTop, top);
}

}  // namespace

void LayOutDataArea(Interp& in, uint16_t provisionalTop) {
  in.mem.SetWord(fv::StringSpaceTop, static_cast<uint16_t>(provisionalTop - 1));
  // The cleared low bit makes the top even, so pushed words start at even addresses: 0xFFFF gives
  // 0xFFFC.
  uint16_t top = static_cast<uint16_t>(provisionalTop - 2) & 0xFFFE;

  uint16_t textStart = kFixedFileBlockBase;
  in.mem.SetWord(fv::FileBlocksStart, kFixedFileBlockBase);
  if (in.mem.Byte(fv::FileBlocksPreallocated) != 0) {
    // Computed in 32 bits so that the check below sees an oversized total instead of a wrapped
    // one. A record size of 128 gives 316-byte blocks.
    uint32_t blockSize = kFileBlockHeaderSize + uint32_t{in.mem.Word(fv::RecordSizeOption)};
    uint32_t total = blockSize * in.mem.Byte(fv::FileBlockCount);
    if (blockSize > 0xFFFF || total > 0xFFFF || kFixedFileBlockBase + total > 0xFFFF) {
      RaiseError(in, kOutOfMemory);
    }
    in.mem.SetWord(fv::FileBlockSize, static_cast<uint16_t>(blockSize));
    in.mem.Fill(kFixedFileBlockBase, 0, static_cast<uint16_t>(total));
    textStart = static_cast<uint16_t>(kFixedFileBlockBase + total);
  } else {
    in.mem.SetWord(fv::FileBlockSize,
                   static_cast<uint16_t>(kFileBlockHeaderSize + in.mem.Word(fv::RecordSizeOption)));
  }
  in.mem.SetWord(fv::ProgramTextStart, textStart);

  if (top < textStart) RaiseError(in, kOutOfMemory);
  // An eighth of the remaining room, so 2000 bytes give 250 and anything from 4096 up gives 512.
  uint16_t stackSize = static_cast<uint16_t>((top - textStart) / 8);
  if (stackSize > kLargestStack) stackSize = kLargestStack;
  SetTopRegions(in, top, stackSize);
  in.mem.SetWord(fv::StatementStackPointer, top);
  in.stackPointer = top;
}

void ResetVariables(Interp& in, uint16_t textPointer) {
  in.mem.SetWord(fv::SavedTextPointer, textPointer);
  bool chainMerge = in.mem.Byte(fv::ChainMergeFlag) != 0;
  ResetEventTraps(in);
  if (!chainMerge) ResetVariableTypes(in);
  RestoreRandomSeed(in);
  in.mem.SetByte(fv::InErrorHandler, 0);
  in.mem.SetWord(fv::ErrorTrapLine, 0);
  in.mem.SetWord(fv::ContinueTextPointer, 0);
  in.mem.SetWord(fv::ErrorLineNumber, 0);
  if (in.mem.Byte(fv::ChainInProgress) == 0) {
    in.mem.SetWord(fv::StringSpaceBottom,
                   static_cast<uint16_t>(in.mem.Word(fv::StringSpaceTop) + 1));
  }
  RestoreDataPointer(in, static_cast<uint16_t>(in.mem.Word(fv::ProgramTextStart) - 1));
  uint16_t variablesStart = in.mem.Word(fv::VariablesStart);
  // Equal bounds leave no variables or arrays; their bytes are not erased.
  in.mem.SetWord(fv::ArraysStart, variablesStart);
  in.mem.SetWord(fv::ArraysEnd, variablesStart);
  // Decoded statements hold variable addresses, which mean nothing once the variables are gone.
  ForgetDecodedStatements(in.exec);
  if (!chainMerge) CloseAllFiles(in);
  if ((in.mem.Byte(fv::FileKeepFlags) & 0x01) == 0) in.mem.SetByte(fv::FileKeepFlags, 0);
  ResetStack(in);
}

void ResetStack(Interp& in) {
  uint16_t top = in.mem.Word(fv::StackTop);
  in.stackPointer = top;
  // Matches the stack pointer after the closing push of the zero word.
  in.mem.SetWord(fv::StatementStackPointer, static_cast<uint16_t>(top - 2));
  ResetTemporaries(in);
  ResetOverflowNotice(in);
  CloseFile(in, 0);
  ResetFunctionCallState(in);
  in.Push(0);
}

void StatementNew(Interp& in) {
  if (!IsEndOfStatement(CurrentChar(in))) return;
  ResetMusicState(in);
  NewProgram(in);
  // The program this statement stood in is gone.
  ReturnToDirectMode(in, true);
}

void StatementClear(Interp& in) {
  in.mem.SetByte(fv::FileKeepFlags, 0);
  CloseAllFiles(in);
  if (IsEndOfStatement(CurrentChar(in))) {
    ResetVariables(in, in.textPointer);
    return;
  }
  // The first argument is only checked for being negative; its value is not used.
  if (CurrentChar(in) != ',') {
    if (EvaluateInteger(in) < 0) RaiseError(in, kIllegalFunctionCall);
  }
  uint16_t top = in.mem.Word(fv::StackTop);
  uint16_t stackSize = static_cast<uint16_t>(top - in.mem.Word(fv::StackFloor));
  if (CurrentChar(in) == ',') {
    // An empty second argument, as in CLEAR ,,2000, keeps the current top.
    if (NextChar(in) != ',' && !IsEndOfStatement(CurrentChar(in))) {
      top = EvaluateAddress(in);
      if (top == 0 || top > in.mem.Word(fv::MemoryTopLimit)) RaiseError(in, kIllegalFunctionCall);
    }
    if (CurrentChar(in) == ',') {
      NextChar(in);
      stackSize = EvaluateAddress(in);
      if (stackSize == 0) RaiseError(in, kIllegalFunctionCall);
    }
  }
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  // Testing stackSize against top first keeps the subtraction from wrapping. With variables at
  // 8000, the floor must be at least 8021.
  if (stackSize <= kSmallestClearStack || stackSize > top ||
      static_cast<uint16_t>(top - stackSize) <= in.mem.Word(fv::VariablesStart) + 20) {
    RaiseError(in, kOutOfMemory);
  }
  // The regions move first, because ResetVariables takes the string space and stack bounds from
  // them.
  SetTopRegions(in, top, stackSize);
  ResetVariables(in, in.textPointer);
}

}  // namespace okb
