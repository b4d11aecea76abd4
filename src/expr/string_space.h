// String space, string descriptors and the temporary descriptor stack.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/expr_variables.h"
#include "number/accumulator.h"

namespace okb {

// A StringDescriptor is 3 bytes: the length (0-255) and the address of the first character.
// A string value in the accumulator is the address of a descriptor. Computed strings live in
// StringSpace (StringSpaceBottom up to StringSpaceTop, filled downward); literals are described
// where they stand in the program text or the direct-mode line.
inline constexpr uint8_t kDescriptorSize = 3;

// AllocateString when the gap is too small: collects garbage once, then allocates or raises
// "Out of string space".
uint16_t AllocateStringAfterCollecting(Interp& in, uint8_t length);

// Reserves `length` bytes in StringSpace and returns the address of the first; the scratch
// descriptor describes them. Collects garbage once when the gap is too small; "Out of string
// space" after that. Inline: every string operation allocates, and the gap is mostly there.
inline uint16_t AllocateString(Interp& in, uint8_t length) {
  const DataArea& m = in.mem;
  int32_t start = int32_t{m.Word(fv::StringSpaceBottom)} - length;
  if (start <= int32_t{m.Word(fv::ArraysEnd)}) [[unlikely]] {
    return AllocateStringAfterCollecting(in, length);
  }
  auto address = static_cast<uint16_t>(start);
  m.SetWord(fv::StringSpaceBottom, address);
  m.SetByte(fv::ScratchDescriptor, length);
  m.SetWord(fv::ScratchDescriptor + 1, address);
  return address;
}

// "String formula too complex": PushTemporary with ten temporaries alive.
[[noreturn]] void RaiseStringFormulaTooComplex(Interp& in);

// Pushes a temporary descriptor (length, address) and makes the accumulator a string whose
// descriptor is that slot; returns the slot's address. "String formula too complex" when ten
// temporaries are already alive.
inline uint16_t PushTemporary(Interp& in, uint8_t length, uint16_t address) {
  const DataArea& m = in.mem;
  uint16_t slot = m.Word(fv::TempStringStackPointer);
  if (slot >= fv::ScratchDescriptor) [[unlikely]]
    RaiseStringFormulaTooComplex(in);
  m.SetByte(slot, length);
  m.SetWord(Offset(slot, 1), address);
  m.SetWord(fv::TempStringStackPointer, static_cast<uint16_t>(slot + kDescriptorSize));
  SetAccumulatorString(in, slot);
  return slot;
}

// Pops `descriptor` if it is the top temporary, and frees its characters at once when they are
// the most recently allocated string. Any other descriptor is left alone.
inline void ReleaseTemporary(Interp& in, uint16_t descriptor) {
  const DataArea& m = in.mem;
  uint16_t top = m.Word(fv::TempStringStackPointer);
  if (top == fv::TempDescriptorStack || descriptor != top - kDescriptorSize) return;
  m.SetWord(fv::TempStringStackPointer, descriptor);
  uint16_t bottom = m.Word(fv::StringSpaceBottom);
  if (m.Word(Offset(descriptor, 1)) == bottom) {
    m.SetWord(fv::StringSpaceBottom, static_cast<uint16_t>(bottom + m.Byte(descriptor)));
  }
}

// "Type mismatch" unless the accumulator holds a string; then releases it and returns its
// descriptor (whose characters stay readable until the next allocation).
uint16_t RequireStringAndRelease(Interp& in);

// Copies `length` host bytes into a new string and pushes it as a temporary; returns the slot.
// The bytes may be in the data area, but not in StringSpace: the allocation may move those.
uint16_t MakeTemporaryString(Interp& in, const uint8_t* bytes, uint8_t length);

// Allocates a copy of the characters `descriptor` describes (their address is read after the
// allocation, which may move them) and returns the new characters' address.
uint16_t CopyToNewString(Interp& in, uint16_t descriptor);

// `left` + `right` as a new temporary (both released first): "String too long" past 255.
void ConcatenateStrings(Interp& in, uint16_t left, uint16_t right);

// Releases `right` and then `left` and compares them: the sign of left - right, the first
// differing character deciding, else the longer being greater.
int CompareStrings(Interp& in, uint16_t left, uint16_t right);

// The compacting collector: moves every live string to the top of StringSpace.
void CollectGarbage(Interp& in);

// Stores the string described by `source` into the descriptor at `target` (a variable, array
// element or parameter) by the assignment rule: literals in stored program lines stay in
// place, literals of the direct-mode line and FIELD buffers are copied, a temporary hands over
// its characters, another variable's string is copied.
void StoreStringIntoVariable(Interp& in, uint16_t target, uint16_t source);

// Empties the temporary-descriptor stack (the stack reset, END and STOP).
void ResetTemporaries(Interp& in);

// True when `descriptor` is one of the ten temporary slots.
bool IsTemporaryDescriptor(uint16_t descriptor);

}  // namespace okb
