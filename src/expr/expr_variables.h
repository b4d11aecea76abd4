// The fixed variables of the evaluator, the variable tables and string space.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"

// Fixed variables of the evaluator, the variable tables and string space (band 0x0560-0x06FF).
namespace okb::fv {

// Eleven 3-byte descriptor slots; ten hold live temporaries, the eleventh is the
// ScratchDescriptor in which every new string result is built before it is pushed.
inline constexpr uint16_t TempDescriptorStack = 0x0560;  // 33 bytes
inline constexpr uint16_t kTempDescriptorSlots = 10;
inline constexpr uint16_t ScratchDescriptor = TempDescriptorStack + 3 * kTempDescriptorSlots;
// Address of the next free slot.
inline constexpr uint16_t TempStringStackPointer = 0x0582;
// A permanent descriptor of length 0: the value of a string variable that does not exist.
inline constexpr uint16_t EmptyStringDescriptor = 0x0584;  // 3 bytes

// One ValueType per initial letter A to Z.
inline constexpr uint16_t DefaultTypeTable = 0x0588;  // 26 bytes
inline constexpr uint16_t OptionBase = 0x05A2;        // byte: 0 or 1
inline constexpr uint16_t OptionBaseFixed = 0x05A3;   // byte: set once OPTION BASE has run
// How the next variable lookup treats the name (see LookupMode in expr/variables.h).
inline constexpr uint16_t VariableLookupMode = 0x05A4;  // byte
// ValueType of the variable the last lookup found.
inline constexpr uint16_t LastVariableType = 0x05A5;  // byte

// User-function call state: the number of calls in progress and whether one is.
inline constexpr uint16_t FunctionDepth = 0x05A6;  // word
inline constexpr uint16_t InFunction = 0x05A8;     // byte

// Parameter blocks: a link word, a size word s and s bytes of VariableRecords (at most 99).
// The build area's link permanently points at ParameterBlock, and ParameterBlock's link at the
// saved copy of the enclosing call's block on the stack (0 at the outermost call), so the
// collector walks build area -> active block -> saved copies -> 0.
inline constexpr uint16_t kParameterRecordsMax = 99;
inline constexpr uint16_t kParameterBlockSize = 4 + 100;
inline constexpr uint16_t ParameterBuildArea = 0x05AA;
inline constexpr uint16_t ParameterBlock = ParameterBuildArea + kParameterBlockSize;  // 0x0612

// Eight zero bytes: the value the evaluator reads for a numeric variable that does not exist.
inline constexpr uint16_t ZeroValue = 0x067A;  // 8 bytes
// Where the evaluator puts a left operand after widening it to the right operand's type.
inline constexpr uint16_t WidenedOperand = 0x0682;  // 8 bytes
// The limits an address argument is compared with, in the argument's type.
inline constexpr uint16_t AddressLimitOperand = 0x068A;  // 8 bytes

static_assert(InBand(band::kExpr, TempDescriptorStack, 3 * (kTempDescriptorSlots + 1)) &&
              InBand(band::kExpr, AddressLimitOperand, 8));

}  // namespace okb::fv
