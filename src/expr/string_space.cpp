// String space: allocation, temporaries and the garbage collector.
#include "expr/string_space.h"

#include <algorithm>
#include <vector>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/expr_variables.h"
#include "expr/string_roots.h"
#include "expr/variable_records.h"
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

void ConcatenateStrings(Interp& in, uint16_t left, uint16_t right) {
  const DataArea& m = in.mem;
  unsigned total = m.Byte(left) + m.Byte(right);
  if (total > 255) RaiseError(in, kStringTooLong);
  uint16_t result = AllocateString(in, static_cast<uint8_t>(total));
  ReleaseTemporary(in, right);
  ReleaseTemporary(in, left);
  uint8_t leftLength = m.Byte(left);
  m.Move(result, DescriptorAddress(m, left), leftLength);
  m.Move(static_cast<uint16_t>(result + leftLength), DescriptorAddress(m, right), m.Byte(right));
  PushTemporary(in, static_cast<uint8_t>(total), result);
}

int CompareStrings(Interp& in, uint16_t left, uint16_t right) {
  const DataArea& m = in.mem;
  ReleaseTemporary(in, right);
  ReleaseTemporary(in, left);
  uint8_t leftLength = m.Byte(left), rightLength = m.Byte(right);
  const uint8_t* a = m.At(DescriptorAddress(m, left));
  const uint8_t* b = m.At(DescriptorAddress(m, right));
  for (int i = 0; i < leftLength && i < rightLength; ++i) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return leftLength == rightLength ? 0 : (leftLength > rightLength ? 1 : -1);
}

namespace {

// The collector by its definition: each pass scans every root for the live string with the
// highest address not yet placed and moves it up under the strings already placed. Kept for
// the tables a program has POKEd out of shape, where a move may change what a later scan reads.
void CollectBySelection(Interp& in) {
  const DataArea& m = in.mem;
  const uint16_t arraysEnd = m.Word(fv::ArraysEnd);
  uint16_t boundary = m.Word(fv::StringSpaceTop);
  for (;;) {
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
    auto destination = static_cast<uint16_t>(boundary - length + 1);
    m.Move(destination, bestAddress, length);
    m.SetWord(Offset(best, 1), destination);
    boundary = static_cast<uint16_t>(boundary - length);
  }
  m.SetWord(fv::StringSpaceBottom, static_cast<uint16_t>(boundary + 1));
}

// True when the records from `record` to `end` (a table or a parameter block) each end after
// they begin and no later than `end`.
bool RecordsEndInside(const DataArea& m, uint16_t record, uint16_t end) {
  while (record < end) {
    auto next = static_cast<uint16_t>(VariableRecordValue(m, record) + m.Byte(record));
    if (next <= record || next > end) return false;
    record = next;
  }
  return true;
}

// True when nothing the root scan reads lies in StringSpace above `arraysEnd`, so that moving
// strings there cannot change a later scan: the fixed variables, both tables and every
// parameter block lie outside it, and each table's records end inside the table. Only tables
// or links a program has POKEd break this.
bool RootScanLiesOutsideStringSpace(Interp& in, uint16_t arraysEnd, uint16_t top) {
  const DataArea& m = in.mem;
  uint16_t variablesStart = m.Word(fv::VariablesStart);
  uint16_t arraysStart = m.Word(fv::ArraysStart);
  if (arraysEnd < fv::kFixedVariablesEnd || variablesStart > arraysStart ||
      arraysStart > arraysEnd || !RecordsEndInside(m, variablesStart, arraysStart)) {
    return false;
  }
  for (uint16_t record = arraysStart; record < arraysEnd; record = ArrayRecordEnd(m, record)) {
    if (ArrayRecordEnd(m, record) > arraysEnd) return false;
  }
  bool outside = true;
  ForEachParameterBlock(in, [&](uint16_t records, uint16_t end) {
    uint16_t block = records - 4;
    bool belowStringSpace = block < records && records <= end && end <= arraysEnd + 1u;
    bool aboveStringSpace = block > top && records > block && records <= end;
    if (!(belowStringSpace || aboveStringSpace) || !RecordsEndInside(m, records, end)) {
      outside = false;
    }
  });
  return outside;
}

// A live string the collector may move: its descriptor and its address when the scan found it.
struct LiveString {
  uint16_t descriptor;
  uint16_t address;
};

}  // namespace

// The repeated selection in one scan: the strings sorted by address, highest first and, among
// equal addresses, in scan order, are exactly the order in which the passes select them, since
// the boundary only falls and no move changes a descriptor or anything the scan reads. That
// holds when the scan reads nothing in StringSpace and no two root descriptors overlap; any
// other layout is collected pass by pass.
void CollectGarbage(Interp& in) {
  const DataArea& m = in.mem;
  const uint16_t arraysEnd = m.Word(fv::ArraysEnd);
  const uint16_t top = m.Word(fv::StringSpaceTop);
  // More descriptors than fit apart in the data area must overlap somewhere.
  constexpr size_t kMostApart = DataArea::kSize / kDescriptorSize;
  std::vector<uint16_t> descriptors;
  std::vector<LiveString> live;
  ForEachStringRoot(in, [&](uint16_t descriptor) {
    if (descriptors.size() > kMostApart) return;
    descriptors.push_back(descriptor);
    if (m.Byte(descriptor) == 0) return;
    uint16_t address = DescriptorAddress(m, descriptor);
    if (address > arraysEnd && address <= top) live.push_back({descriptor, address});
  });
  std::sort(descriptors.begin(), descriptors.end());
  descriptors.erase(std::unique(descriptors.begin(), descriptors.end()), descriptors.end());
  bool apart = descriptors.size() <= kMostApart;
  for (size_t i = 0; apart && i < descriptors.size(); ++i) {
    uint16_t descriptor = descriptors[i];
    bool outsideStringSpace =
        descriptor + 2u <= arraysEnd || (descriptor > top && descriptor <= 0xFFFD);
    apart = descriptor != 0 && outsideStringSpace &&
            (i == 0 || descriptor - descriptors[i - 1] >= kDescriptorSize);
  }
  if (!apart || !RootScanLiesOutsideStringSpace(in, arraysEnd, top)) {
    CollectBySelection(in);
    return;
  }
  std::stable_sort(live.begin(), live.end(),
                   [](const LiveString& a, const LiveString& b) { return a.address > b.address; });
  uint16_t boundary = top;
  for (const LiveString& string : live) {
    // A string above the boundary at its turn stays above it, so no pass would select it; a
    // descriptor the scan visits twice moved at its first visit.
    if (string.address > boundary || DescriptorAddress(m, string.descriptor) != string.address) {
      continue;
    }
    uint8_t length = m.Byte(string.descriptor);
    auto destination = static_cast<uint16_t>(boundary - length + 1);
    m.Move(destination, string.address, length);
    m.SetWord(Offset(string.descriptor, 1), destination);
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
