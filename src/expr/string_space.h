// String space, string descriptors and the temporary descriptor stack.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// A StringDescriptor is 3 bytes: the length (0-255) and the address of the first character.
// A string value in the accumulator is the address of a descriptor. Computed strings live in
// StringSpace (StringSpaceBottom up to StringSpaceTop, filled downward); literals are described
// where they stand in the program text or the direct-mode line.
inline constexpr uint8_t kDescriptorSize = 3;

// Reserves `length` bytes in StringSpace and returns the address of the first. Collects
// garbage once when the gap is too small; "Out of string space" after that.
uint16_t AllocateString(Interp& in, uint8_t length);

// Pushes a temporary descriptor (length, address) and makes the accumulator a string whose
// descriptor is that slot; returns the slot's address. "String formula too complex" when ten
// temporaries are already alive.
uint16_t PushTemporary(Interp& in, uint8_t length, uint16_t address);

// Pops `descriptor` if it is the top temporary, and frees its characters at once when they are
// the most recently allocated string. Any other descriptor is left alone.
void ReleaseTemporary(Interp& in, uint16_t descriptor);

// "Type mismatch" unless the accumulator holds a string; then releases it and returns its
// descriptor (whose characters stay readable until the next allocation).
uint16_t RequireStringAndRelease(Interp& in);

// Copies `length` host bytes into a new string and pushes it as a temporary; returns the slot.
// The bytes may be in the data area, but not in StringSpace: the allocation may move those.
uint16_t MakeTemporaryString(Interp& in, const uint8_t* bytes, uint8_t length);

// Allocates a copy of the characters `descriptor` describes (their address is read after the
// allocation, which may move them) and returns the new characters' address.
uint16_t CopyToNewString(Interp& in, uint16_t descriptor);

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
