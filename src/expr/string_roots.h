// Every descriptor that may own characters in string space, for the garbage collector.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/expr_variables.h"
#include "expr/variable_records.h"
#include "number/accumulator.h"

namespace okb {

// Calls visit(firstRecord, recordsEnd) for every block of parameter records: the build area,
// the active block, the saved copies. Each block lies above the records of the one before it
// (the two fixed blocks, then the copies from the newest up the stack), so a link POKEd to
// point back at or into the blocks walked ends the chain: the walk never takes more than one
// pass over the area.
template <typename Visit>
void ForEachParameterBlock(Interp& in, Visit&& visit) {
  const DataArea& m = in.mem;
  uint32_t recordsEnd = 0;
  for (uint16_t block = fv::ParameterBuildArea; block != 0 && block >= recordsEnd;
       block = m.Word(block)) {
    uint32_t records = uint32_t{block} + 4;
    recordsEnd = records + m.Word(static_cast<uint16_t>(block + 2));
    visit(static_cast<uint16_t>(records), static_cast<uint16_t>(recordsEnd));
  }
}

// Calls visit(descriptorAddress) for every descriptor that may own characters, in the order
// the collector scans them: the live temporaries from the bottom slot, the string variables in
// table order, the parameter records (build area, active block, saved copies), the elements of
// every string array in table order.
template <typename Visit>
void ForEachStringRoot(Interp& in, Visit&& visit) {
  const DataArea& m = in.mem;
  // Counted wide, so that a pointer POKEd near the top of the area cannot wrap the count round.
  uint16_t tempTop = m.Word(fv::TempStringStackPointer);
  for (uint32_t slot = fv::TempDescriptorStack; slot < tempTop; slot += 3) {
    visit(static_cast<uint16_t>(slot));
  }

  auto visitRecords = [&](uint16_t record, uint16_t end) {
    while (record < end) {
      uint8_t type = m.Byte(record);
      uint16_t value = VariableRecordValue(m, record);
      // User-function records hold a text address, not a descriptor.
      if (type == kStringType && !(m.Byte(Offset(record, 1)) & 0x80)) {
        visit(value);
      }
      auto next = static_cast<uint16_t>(value + type);
      if (next <= record) break;  // a record POKEd to wrap round ends the table
      record = next;
    }
  };
  visitRecords(m.Word(fv::VariablesStart), m.Word(fv::ArraysStart));

  ForEachParameterBlock(in, visitRecords);

  uint16_t arraysEnd = m.Word(fv::ArraysEnd);
  for (uint16_t record = m.Word(fv::ArraysStart); record < arraysEnd;
       record = ArrayRecordEnd(m, record)) {
    if (m.Byte(record) != kStringType) continue;
    uint16_t element = ArrayRecordElements(m, record);
    uint16_t end = ArrayRecordEnd(m, record);
    for (; element < end; element += 3) visit(element);
  }
}

}  // namespace okb
