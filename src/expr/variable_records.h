// The byte layout of variable and array records.
#pragma once

#include <cstdint>

#include "base/data_area.h"

namespace okb {

// Field offsets of VariableRecords and ArrayRecords: ValueType, first and second name
// characters, extension length n and n extension bytes, then (simple) the value or (array) a
// word counting the rest, the dimension count k, k sizes and the elements.
inline constexpr uint16_t kRecordNameHeader = 4;

inline uint16_t RecordNameEnd(const DataArea& m, uint16_t record) {
  return static_cast<uint16_t>(record + kRecordNameHeader +
                               m.Byte(static_cast<uint16_t>(record + 3)));
}

// Address of a VariableRecord's value.
inline uint16_t VariableRecordValue(const DataArea& m, uint16_t record) {
  return RecordNameEnd(m, record);
}

// First byte after an ArrayRecord; the top of the data area for a record whose length (one a
// program POKEd) would wrap round, so that every walk through the arrays ends.
inline uint16_t ArrayRecordEnd(const DataArea& m, uint16_t record) {
  uint16_t count = RecordNameEnd(m, record);
  auto end = static_cast<uint16_t>(count + 2 + m.Word(count));
  return end > record ? end : 0xFFFF;
}

// Address of the dimension count of an ArrayRecord; the sizes follow it.
inline uint16_t ArrayRecordDimensions(const DataArea& m, uint16_t record) {
  return static_cast<uint16_t>(RecordNameEnd(m, record) + 2);
}

inline uint16_t ArrayRecordElements(const DataArea& m, uint16_t record) {
  uint16_t dimensions = ArrayRecordDimensions(m, record);
  return static_cast<uint16_t>(dimensions + 1 + 2 * m.Byte(dimensions));
}

}  // namespace okb
