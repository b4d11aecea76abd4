// String space: allocation, temporaries and the garbage collector.
#include "expr/string_space.h"

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/expr_variables.h"
#include "expr/string_roots.h"
#include "number/accumulator.h"

namespace okb {

namespace {

uint16_t DescriptorAddress(const DataArea& m, uint16_t descriptor) {
  return m.Word(Offset(descriptor, 1));
}

void SetDescriptor(const DataArea& m, uint16_t descriptor, uint8_t length, uint16_t address) {
  m.SetByte(descriptor, length);
  m.SetWord(Offset(descriptor, 1), address);
}

// Pops the top temporary without giving its characters back: its value lives on elsewhere.
void PopTemporary(const DataArea& m) {
  m.SetWord(fv::TempStringStackPointer,
            static_cast<uint16_t>(m.Word(fv::TempStringStackPointer) - kDescriptorSize));
}

}  // namespace

uint16_t AllocateStringAfterCollecting(Interp& in, uint8_t length) {
  const DataArea& m = in.mem;
  CollectGarbage(in);
  int32_t start = int32_t{m.Word(fv::StringSpaceBottom)} - length;
  if (start <= int32_t{m.Word(fv::ArraysEnd)}) RaiseError(in, kOutOfStringSpace);
  auto address = static_cast<uint16_t>(start);
  m.SetWord(fv::StringSpaceBottom, address);
  SetDescriptor(m, fv::ScratchDescriptor, length, address);
  return address;
}

void RaiseStringFormulaTooComplex(Interp& in) {
  RaiseError(in, kStringFormulaTooComplex);
}

bool IsTemporaryDescriptor(uint16_t descriptor) {
  return descriptor >= fv::TempDescriptorStack && descriptor < fv::ScratchDescriptor &&
         (descriptor - fv::TempDescriptorStack) % kDescriptorSize == 0;
}

uint16_t RequireStringAndRelease(Interp& in) {
  if (AccumulatorType(in) != kStringType) RaiseError(in, kTypeMismatch);
  uint16_t descriptor = AccumulatorString(in);
  ReleaseTemporary(in, descriptor);
  return descriptor;
}

uint16_t MakeTemporaryString(Interp& in, const uint8_t* bytes, uint8_t length) {
  uint16_t address = AllocateString(in, length);
  for (uint8_t i = 0; i < length; ++i) in.mem.SetByte(Offset(address, i), bytes[i]);
  return PushTemporary(in, length, address);
}

uint16_t CopyToNewString(Interp& in, uint16_t descriptor) {
  uint8_t length = in.mem.Byte(descriptor);
  uint16_t address = AllocateString(in, length);
  in.mem.Move(address, DescriptorAddress(in.mem, descriptor), length);
  return address;
}

void CollectGarbage(Interp& in) {
  const DataArea& m = in.mem;
  const uint16_t arraysEnd = m.Word(fv::ArraysEnd);
  uint16_t boundary = m.Word(fv::StringSpaceTop);
  for (;;) {
    // The live string with the highest address not yet placed.
    uint16_t best = 0;
    uint16_t bestAddress = 0;
    ForEachStringRoot(in, [&](uint16_t descriptor) {
      if (m.Byte(descriptor) == 0) return;
      uint16_t address = DescriptorAddress(m, descriptor);
      if (address > arraysEnd && address <= boundary && address > bestAddress) {
        best = descriptor;
        bestAddress = address;
      }
    });
    if (best == 0) break;
    uint8_t length = m.Byte(best);
    uint16_t destination = static_cast<uint16_t>(boundary - length + 1);
    m.Move(destination, bestAddress, length);
    m.SetWord(Offset(best, 1), destination);
    boundary = static_cast<uint16_t>(boundary - length);
  }
  m.SetWord(fv::StringSpaceBottom, static_cast<uint16_t>(boundary + 1));
}

void StoreStringIntoVariable(Interp& in, uint16_t target, uint16_t source) {
  const DataArea& m = in.mem;
  uint8_t length = m.Byte(source);
  uint16_t address = DescriptorAddress(m, source);
  uint16_t top = m.Word(fv::TempStringStackPointer);
  bool isTopTemporary = top != fv::TempDescriptorStack && source == top - kDescriptorSize;
  if (address <= m.Word(fv::ProgramTextStart)) {
    // A literal of the direct-mode line or a FIELD buffer: the variable needs its own copy.
    ReleaseTemporary(in, source);
    address = CopyToNewString(in, source);
  } else if (address <= m.Word(fv::ArraysEnd)) {
    // A literal in a stored program line stays where it is.
    ReleaseTemporary(in, source);
  } else if (isTopTemporary) {
    // The variable takes over the temporary's characters.
    PopTemporary(m);
  } else {
    // Another descriptor owns these characters (a variable, an element, a deeper temporary):
    // two descriptors must never share characters in string space, so copy them.
    address = CopyToNewString(in, source);
  }
  SetDescriptor(m, target, length, address);
}

void ResetTemporaries(Interp& in) {
  in.mem.SetWord(fv::TempStringStackPointer, fv::TempDescriptorStack);
}

}  // namespace okb
