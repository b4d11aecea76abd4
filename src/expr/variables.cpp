// The lookup rules of simple variables and arrays, the statements that define and assign
// them, and the variable-table resets.
#include "expr/variables.h"

#include <cassert>
#include <cstring>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/array_elements.h"
#include "expr/evaluator.h"
#include "expr/expr_variables.h"
#include "expr/string_space.h"
#include "expr/variable_cache.h"
#include "expr/variable_name.h"
#include "expr/variable_records.h"
#include "number/accumulator.h"
#include "number/conversions.h"
#include "number/overflow_report.h"
#include "program/char_fetch.h"
#include "program/memory_checks.h"

namespace okb {

namespace {

enum class Purpose { kCreate, kNoCreate, kRead };

constexpr uint8_t kMaxDimensions = 255;

uint16_t SearchRecords(Interp& in, uint16_t record, uint16_t end, const VariableName& name) {
  const DataArea& m = in.mem;
  while (record < end) {
    if (RecordHasName(in, record, name)) return record;
    // Records only run upward: one whose length a program POKEd to wrap round ends the table.
    auto next = static_cast<uint16_t>(VariableRecordValue(m, record) + m.Byte(record));
    if (next <= record) break;
    record = next;
  }
  return 0;
}

// The first array record of `name` from `start` up to `end`, or 0.
uint16_t SearchArrays(Interp& in, uint16_t start, uint16_t end, const VariableName& name) {
  for (uint16_t record = start; record < end; record = ArrayRecordEnd(in.mem, record)) {
    if (RecordHasName(in, record, name)) return record;
  }
  return 0;
}

// True when the record walks from VariablesStart and from ArraysStart end exactly at the next
// boundary: tables a program did not POKE out of shape.
[[maybe_unused]] bool TablesWellFormed(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t arraysStart = m.Word(fv::ArraysStart);
  uint16_t record = m.Word(fv::VariablesStart);
  while (record < arraysStart) {
    auto next = static_cast<uint16_t>(VariableRecordValue(m, record) + m.Byte(record));
    if (next <= record) return false;
    record = next;
  }
  if (record != arraysStart) return false;
  uint16_t arraysEnd = m.Word(fv::ArraysEnd);
  while (record < arraysEnd) record = ArrayRecordEnd(m, record);
  return record == arraysEnd;
}

// Debug builds check that every cache hit is what the lookup without the caches finds (in
// tables a program POKEd out of shape the two may differ, and both are memory-safe).
[[maybe_unused]] void CheckCacheHit([[maybe_unused]] Interp& in,
                                    [[maybe_unused]] bool sameAsUncached) {
  assert((sameAsUncached || !TablesWellFormed(in)) &&
         "a variable cache hit differs from the uncached lookup");
}

// The VariableRecord of `name`, or 0.
uint16_t FindSimpleRecord(Interp& in, const VariableName& name) {
  const DataArea& m = in.mem;
  if (m.Byte(fv::InFunction) != 0) {
    uint16_t records = static_cast<uint16_t>(fv::ParameterBlock + 4);
    uint16_t found = SearchRecords(
        in, records, static_cast<uint16_t>(records + m.Word(fv::ParameterBlock + 2)), name);
    if (found != 0) return found;
  }
  VariableCache& cache = CheckedCache(in);
  VariableCache::Entry& entry = cache.entries[name.hash % VariableCache::kEntries];
  if (entry.generation == cache.generation && entry.record >= cache.knownVariablesStart &&
      entry.record < cache.knownArraysStart && RecordHasName(in, entry.record, name)) {
#ifndef NDEBUG
    CheckCacheHit(in, entry.record == SearchRecords(in, cache.knownVariablesStart,
                                                    cache.knownArraysStart, name));
#endif
    return entry.record;
  }
  uint16_t found = SearchRecords(in, cache.knownVariablesStart, cache.knownArraysStart, name);
  if (found != 0) {
    entry.generation = cache.generation;
    entry.record = found;
  }
  return found;
}

// Inserts a zero-filled record at the end of the simple-variable table, moving the arrays up.
uint16_t CreateSimpleRecord(Interp& in, const VariableName& name) {
  const DataArea& m = in.mem;
  VariableCache& cache = CheckedCache(in);
  uint16_t size = static_cast<uint16_t>(kRecordNameHeader + name.extensionLength + name.type);
  uint16_t arraysStart = m.Word(fv::ArraysStart);
  uint16_t arraysEnd = m.Word(fv::ArraysEnd);
  if (static_cast<uint32_t>(arraysEnd) + size > 0xFFFF) ReportOutOfMemory(in);
  CheckFreeRoom(in, static_cast<uint16_t>(arraysEnd + size));
  m.Move(static_cast<uint16_t>(arraysStart + size), arraysStart, arraysEnd - arraysStart);
  uint16_t record = arraysStart;
  m.SetByte(record, name.type);
  m.SetByte(Offset(record, 1), name.first);
  m.SetByte(Offset(record, 2), name.second);
  m.SetByte(Offset(record, 3), name.extensionLength);
  for (int i = 0; i < name.extensionLength; ++i) {
    m.SetByte(static_cast<uint16_t>(record + 4 + i), name.extension[i]);
  }
  m.Fill(VariableRecordValue(m, record), 0, name.type);
  m.SetWord(fv::ArraysStart, static_cast<uint16_t>(arraysStart + size));
  m.SetWord(fv::ArraysEnd, static_cast<uint16_t>(arraysEnd + size));

  // Simple records never move and array offsets stay the same: every entry remains valid.
  // Decoded statements hold element addresses, which moved.
  ForgetDecodedStatements(in.exec);
  cache.knownArraysStart = static_cast<uint16_t>(arraysStart + size);
  VariableCache::Entry& entry = cache.entries[name.hash % VariableCache::kEntries];
  entry.generation = cache.generation;
  entry.record = record;
  return record;
}

uint16_t FindArrayRecord(Interp& in, const VariableName& name) {
  VariableCache& cache = CheckedArrayCache(in);
  uint16_t start = cache.knownArraysStart;
  VariableCache::Entry& entry = cache.arrayEntries[name.hash % VariableCache::kArrayEntries];
  if (entry.generation == cache.arrayGeneration && entry.record < cache.knownArraysSize &&
      RecordHasName(in, Offset(start, entry.record), name)) {
#ifndef NDEBUG
    CheckCacheHit(in, Offset(start, entry.record) ==
                          SearchArrays(in, start, Offset(start, cache.knownArraysSize), name));
#endif
    return Offset(start, entry.record);
  }
  uint16_t record = SearchArrays(in, start, Offset(start, cache.knownArraysSize), name);
  if (record != 0) {
    entry.generation = cache.arrayGeneration;
    entry.record = static_cast<uint16_t>(record - start);
  }
  return record;
}

// Appends an array. DIM gives each dimension its subscript plus one elements; an implicit
// array gets an upper bound of 10 in every dimension. The subscripts are the words from
// `subscripts` up, the last subscript first.
uint16_t CreateArrayRecord(Interp& in, const VariableName& name, uint16_t subscripts,
                           int dimensions, bool dimension) {
  const DataArea& m = in.mem;
  uint16_t implicitSize = m.Byte(fv::OptionBase) != 0 ? 10 : 11;
  auto size = [&](int i) {
    return dimension ? static_cast<uint16_t>(m.Word(static_cast<uint16_t>(subscripts + 2 * i)) + 1)
                     : implicitSize;
  };
  uint32_t elements = 1;
  for (int i = 0; i < dimensions; ++i) {
    elements *= size(i);
    if (elements > 0xFFFF) RaiseError(in, kSubscriptOutOfRange);
  }
  uint32_t bytes = elements * name.type;
  if (bytes > 0xFFFF) RaiseError(in, kSubscriptOutOfRange);
  uint32_t rest = 1 + 2u * dimensions + bytes;
  uint16_t record = m.Word(fv::ArraysEnd);
  uint32_t end = record + kRecordNameHeader + name.extensionLength + 2 + rest;
  if (end > 0xFFFF) ReportOutOfMemory(in);
  CheckFreeRoom(in, static_cast<uint16_t>(end));
  m.SetByte(record, name.type);
  m.SetByte(Offset(record, 1), name.first);
  m.SetByte(Offset(record, 2), name.second);
  m.SetByte(Offset(record, 3), name.extensionLength);
  for (int i = 0; i < name.extensionLength; ++i) {
    m.SetByte(static_cast<uint16_t>(record + 4 + i), name.extension[i]);
  }
  uint16_t count = RecordNameEnd(m, record);
  m.SetWord(count, static_cast<uint16_t>(rest));
  m.SetByte(Offset(count, 2), static_cast<uint8_t>(dimensions));
  for (int i = 0; i < dimensions; ++i) {
    m.SetWord(static_cast<uint16_t>(count + 3 + 2 * i), size(i));
  }
  m.Fill(ArrayRecordElements(m, record), 0, bytes);
  m.SetWord(fv::ArraysEnd, static_cast<uint16_t>(end));
  ForgetDecodedStatements(in.exec);
  // Appending keeps the offsets of the other arrays.
  VariableCache& cache = in.expr.variableCache;
  cache.knownArraysSize = static_cast<uint16_t>(end - m.Word(fv::ArraysStart));
  VariableCache::Entry& entry = cache.arrayEntries[name.hash % VariableCache::kArrayEntries];
  entry.generation = cache.arrayGeneration;
  entry.record = static_cast<uint16_t>(record - m.Word(fv::ArraysStart));
  return record;
}

// A subscript that is one simple variable known to the site cache, followed by ',', ')' or ']',
// is read with the effects EvaluateInteger would have, but without its levels of calls. Sets
// `*after` to that following character, now at the text pointer.
bool ReadLoneVariableSubscript(Interp& in, int16_t* subscript, uint8_t* after) {
  const DataArea& m = in.mem;
  if (in.expr.evaluationDepth >= kMaxEvaluationDepth) return false;
  CheckStackRoom(in, 1);
  const NameSiteCache::Entry* entry = CachedSiteEntry(in);
  if (entry == nullptr || entry->array) return false;
  // Host copies: the stores below go through the data area and would reload the entry.
  const uint16_t next = static_cast<uint16_t>(entry->site + entry->textLength);
  const uint8_t c = m.Byte(next);
  if (c != ',' && c != ')' && c != ']') return false;
  const uint8_t type = entry->type;
  const uint16_t value = static_cast<uint16_t>(entry->record + entry->recordNameLength);
  const uint16_t stackPointer = in.stackPointer;
  *after = c;
  in.textPointer = next;
  // The level marker the evaluator pushes and pops.
  m.SetWord(Offset(stackPointer, -2), 0);
  m.SetByte(fv::VariableLookupMode, static_cast<uint8_t>(LookupMode::kNormal));
  m.SetByte(fv::LastVariableType, type);
  if (type == kIntegerType) {
    int16_t word = static_cast<int16_t>(m.Word(value));
    SetAccumulatorInteger(in, word);
    SetOverflowNoticeState(in, 0);
    *subscript = word;
    return true;
  }
  if (type == kSingleType) {
    // The single's four bytes stay in the accumulator under the integer, as a load and a
    // conversion leave them.
    SingleBits bits;
    std::memcpy(&bits, m.At(value), 4);
    std::memcpy(m.At(fv::NumericAccumulator), &bits, 4);
    SetOverflowNoticeState(in, 0);
    if (!RoundSingleToInteger(bits, subscript)) {
      SetAccumulatorType(in, kSingleType);
      RaiseError(in, kOverflow);
    }
    SetAccumulatorInteger(in, *subscript);
    return true;
  }
  LoadAccumulator(in, type, value);
  SetOverflowNoticeState(in, 0);
  ConvertAccumulator(in, kIntegerType);
  *subscript = AccumulatorInteger(in);
  return true;
}

// Reads the subscripts after '(' or '[' onto the interpreter's stack, the last one on top in
// the order the record stores the sizes, and returns their count.
int ReadSubscripts(Interp& in) {
  bool baseOne = in.mem.Byte(fv::OptionBase) != 0;
  int dimensions = 0;
  NextChar(in);
  for (;;) {
    int16_t subscript;
    uint8_t c;
    bool lone = ReadLoneVariableSubscript(in, &subscript, &c);
    if (!lone) subscript = EvaluateInteger(in);
    if (subscript < 0) RaiseError(in, kIllegalFunctionCall);
    if (baseOne) {
      if (subscript == 0) RaiseError(in, kSubscriptOutOfRange);
      --subscript;
    }
    if (dimensions == kMaxDimensions) RaiseError(in, kSubscriptOutOfRange);
    // Subscripts wait on the interpreter's stack while the next ones are evaluated. A lone
    // variable's read has already checked the room at this same stack pointer.
    if (!lone) {
      CheckStackRoom(in, 1);
      c = CurrentChar(in);
    }
    in.Push(static_cast<uint16_t>(subscript));
    ++dimensions;
    if (c == ',') {
      NextChar(in);
      continue;
    }
    if (c != ')' && c != ']') RaiseError(in, kSyntaxError);
    NextChar(in);
    return dimensions;
  }
}

// Reads the subscripts and returns the element's address (0 for DIM, which only creates the
// array); `*record` receives the ArrayRecord.
uint16_t ArrayElement(Interp& in, const VariableName& name, bool dimension, uint16_t* record) {
  int dimensions = ReadSubscripts(in);
  const uint16_t subscripts = in.stackPointer;
  *record = FindArrayRecord(in, name);
  if (*record != 0) {
    if (dimension) RaiseError(in, kDuplicateDefinition);
  } else {
    *record = CreateArrayRecord(in, name, subscripts, dimensions, dimension);
  }
  if (!dimension) return SelectArrayElement(in, *record, dimensions, name.type);
  in.stackPointer = static_cast<uint16_t>(subscripts + 2 * dimensions);
  return 0;
}

// The full lookup of the name at `site` again, for an array whose cached record went stale
// while its subscripts were evaluated.
VariableName NameAtSite(Interp& in, uint16_t site) {
  uint16_t resume = in.textPointer;
  in.textPointer = site;
  VariableName name = ParseVariableName(in);
  in.textPointer = resume;
  return name;
}

// The element of the array whose site-cache hit is `entry`.
[[gnu::noinline]] uint16_t CachedArrayElement(Interp& in, const NameSiteCache::Entry& entry) {
  int dimensions = ReadSubscripts(in);
  const VariableCache& cache = in.expr.variableCache;
  // The three table bounds in one read; a change is looked at by CheckedArrayCache.
  static_assert(fv::ArraysEnd == fv::VariablesStart + 4);
  uint16_t bounds[3];
  std::memcpy(bounds, in.mem.At(fv::VariablesStart), 6);
  if (bounds[0] != cache.knownVariablesStart || bounds[1] != cache.knownArraysStart ||
      static_cast<uint16_t>(bounds[2] - bounds[1]) != cache.knownArraysSize) {
    CheckedArrayCache(in);
  }
  uint16_t record = static_cast<uint16_t>(cache.knownArraysStart + entry.record);
  if (cache.arrayGeneration != entry.generation || record > kLastCachedAddress ||
      !RecordNameUnchanged(in.mem, record, entry)) {
    VariableName name = NameAtSite(in, entry.site);
    record = FindArrayRecord(in, name);
    if (record == 0) record = CreateArrayRecord(in, name, in.stackPointer, dimensions, false);
  } else {
#ifndef NDEBUG
    CheckCacheHit(in, record == SearchArrays(in, cache.knownArraysStart,
                                             Offset(cache.knownArraysStart, cache.knownArraysSize),
                                             NameAtSite(in, entry.site)));
#endif
  }
  return SelectArrayElement(in, record, dimensions, entry.type);
}

// Takes a site-cache hit on an array: reads the subscripts and returns the element's address.
uint16_t TakeCachedArraySite(Interp& in, const NameSiteCache::Entry& entry) {
  // A copy: the subscripts may reuse the slot.
  NameSiteCache::Entry hit = entry;
  in.textPointer = static_cast<uint16_t>(hit.site + hit.textLength);
  uint16_t address = CachedArrayElement(in, hit);
  // Set last: subscripts name variables of their own.
  in.mem.SetByte(fv::LastVariableType, hit.type);
  return address;
}

// A lookup that the site cache answers: sets `*address` and returns true.
bool LookupCachedSite(Interp& in, uint16_t* address) {
  const NameSiteCache::Entry* entry = CachedSiteEntry(in);
  if (entry == nullptr) return false;
#ifndef NDEBUG
  if (!entry->array) {
    const VariableCache& cache = in.expr.variableCache;
    CheckCacheHit(
        in, entry->record == SearchRecords(in, cache.knownVariablesStart, cache.knownArraysStart,
                                           NameAtSite(in, entry->site)));
  }
#endif
  *address = entry->array ? TakeCachedArraySite(in, *entry) : TakeCachedSite(in, *entry);
  return true;
}

// The lookup without the site cache's answer; remembers the site when it may.
[[gnu::noinline]] uint16_t LookupByName(Interp& in, Purpose purpose) {
  const DataArea& m = in.mem;
  auto mode = static_cast<LookupMode>(m.Byte(fv::VariableLookupMode));
  bool cacheable = SiteCacheApplies(in, mode);
  uint16_t address = 0;
  SetLookupMode(in, LookupMode::kNormal);
  uint16_t site = in.textPointer;
  VariableName name = ParseVariableName(in);
  uint8_t c = CurrentChar(in);
  if (mode == LookupMode::kWholeArray) {
    address = FindArrayRecord(in, name);
  } else if ((c == '(' || c == '[') && mode != LookupMode::kSimpleOnly) {
    uint16_t record;
    uint16_t afterName = in.textPointer;
    address = ArrayElement(in, name, mode == LookupMode::kDimension, &record);
    if (cacheable) RememberSite(in, site, afterName, name, record, true);
  } else {
    uint16_t record = FindSimpleRecord(in, name);
    if (record == 0) {
      if (purpose == Purpose::kRead) {
        address = name.type == kStringType ? fv::EmptyStringDescriptor : fv::ZeroValue;
      } else if (purpose == Purpose::kCreate) {
        record = CreateSimpleRecord(in, name);
      }
    }
    if (record != 0) {
      address = VariableRecordValue(m, record);
      if (cacheable && c != '(' && c != '[') {
        RememberSite(in, site, in.textPointer, name, record, false);
      }
    }
  }
  // Set last: subscripts name variables of their own.
  m.SetByte(fv::LastVariableType, name.type);
  return address;
}

uint16_t Lookup(Interp& in, Purpose purpose) {
  uint16_t address;
  if (LookupCachedSite(in, &address)) return address;
  return LookupByName(in, purpose);
}

void DefineTypes(Interp& in, uint8_t type) {
  const DataArea& m = in.mem;
  for (;;) {
    uint8_t first = CurrentChar(in);
    if (first < 'A' || first > 'Z') RaiseError(in, kSyntaxError);
    uint8_t last = first;
    uint8_t c = NextChar(in);
    if (c == token::kMinus) {
      last = NextChar(in);
      if (last < 'A' || last > 'Z' || last < first) RaiseError(in, kSyntaxError);
      c = NextChar(in);
    }
    for (uint8_t letter = first; letter <= last; ++letter) {
      m.SetByte(static_cast<uint16_t>(fv::DefaultTypeTable + letter - 'A'), type);
    }
    ForgetDecodedStatements(in.exec);
    if (c != ',') return;
    NextChar(in);
  }
}

}  // namespace

void SetLookupMode(Interp& in, LookupMode mode) {
  in.mem.SetByte(fv::VariableLookupMode, static_cast<uint8_t>(mode));
}

uint16_t LocateVariable(Interp& in) {
  return Lookup(in, Purpose::kCreate);
}
uint16_t FindVariableNoCreate(Interp& in) {
  return Lookup(in, Purpose::kNoCreate);
}
void LoadVariable(Interp& in) {
  const NameSiteCache::Entry* entry = CachedSiteEntry(in);
  if (entry != nullptr && !entry->array) {
    // The type from the host entry: no reload of LastVariableType after the stores.
    uint8_t type = entry->type;
    LoadAccumulator(in, type, TakeCachedSite(in, *entry));
    return;
  }
  uint16_t address =
      entry != nullptr ? TakeCachedArraySite(in, *entry) : LookupByName(in, Purpose::kRead);
  LoadAccumulator(in, in.mem.Byte(fv::LastVariableType), address);
}

uint16_t FindArray(Interp& in) {
  SetLookupMode(in, LookupMode::kWholeArray);
  return Lookup(in, Purpose::kNoCreate);
}

uint16_t LocateUserFunction(Interp& in) {
  SetLookupMode(in, LookupMode::kNormal);
  VariableName name = ParseVariableName(in);
  name.first = static_cast<uint8_t>(name.first | 0x80);
  name.hash = name.hash * 16777619u + 0x80;
  in.mem.SetByte(fv::LastVariableType, name.type);
  uint16_t record = FindSimpleRecord(in, name);
  if (record == 0) record = CreateSimpleRecord(in, name);
  return VariableRecordValue(in.mem, record);
}

void AssignFromAccumulator(Interp& in, uint16_t valueAddress, uint8_t type) {
  ConvertAccumulator(in, type);
  if (type == kStringType) {
    StoreStringIntoVariable(in, valueAddress, AccumulatorString(in));
  } else {
    StoreAccumulator(in, valueAddress);
  }
}

void InvalidateVariableCache(Interp& in) {
  ++in.expr.variableCache.generation;
  ++in.expr.variableCache.arrayGeneration;
  ForgetDecodedStatements(in.exec);
}

uint16_t FindSimpleVariableRecord(Interp& in, const VariableName& name) {
  return FindSimpleRecord(in, name);
}

uint16_t FindArrayVariableRecord(Interp& in, const VariableName& name) {
  return FindArrayRecord(in, name);
}

void ResetVariableTypes(Interp& in) {
  const DataArea& m = in.mem;
  m.Fill(fv::DefaultTypeTable, kSingleType, 26);
  m.SetByte(fv::OptionBase, 0);
  m.SetByte(fv::OptionBaseFixed, 0);
  m.Fill(fv::EmptyStringDescriptor, 0, 3);
  m.Fill(fv::ZeroValue, 0, 8);
  InvalidateVariableCache(in);
}

void ResetFunctionCallState(Interp& in) {
  const DataArea& m = in.mem;
  m.SetWord(fv::FunctionDepth, 0);
  m.SetByte(fv::InFunction, 0);
  m.SetWord(fv::ParameterBuildArea, fv::ParameterBlock);
  m.SetWord(fv::ParameterBuildArea + 2, 0);
  m.SetWord(fv::ParameterBlock, 0);
  m.SetWord(fv::ParameterBlock + 2, 0);
  SetLookupMode(in, LookupMode::kNormal);
}

void StatementLet(Interp& in) {
  uint16_t target = LocateVariable(in);
  uint8_t type = in.mem.Byte(fv::LastVariableType);
  uint16_t arraysStart = in.mem.Word(fv::ArraysStart);
  ExpectChar(in, token::kEqual);
  EvaluateExpression(in);
  // A user function in the expression may have created variables, moving the arrays.
  uint16_t moved = static_cast<uint16_t>(in.mem.Word(fv::ArraysStart) - arraysStart);
  if (moved != 0 && target >= arraysStart) target = static_cast<uint16_t>(target + moved);
  AssignFromAccumulator(in, target, type);
}

void StatementDim(Interp& in) {
  for (;;) {
    SetLookupMode(in, LookupMode::kDimension);
    LocateVariable(in);
    if (CurrentChar(in) != ',') return;
    NextChar(in);
  }
}

void StatementSwap(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t first = LocateVariable(in);
  uint8_t type = m.Byte(fv::LastVariableType);
  uint8_t saved[8];
  std::memcpy(saved, m.At(first), type);
  ExpectChar(in, ',');
  uint16_t arraysStart = m.Word(fv::ArraysStart);
  uint16_t second = LocateVariable(in);
  if (m.Byte(fv::LastVariableType) != type) RaiseError(in, kTypeMismatch);
  if (m.Word(fv::ArraysStart) != arraysStart) RaiseError(in, kIllegalFunctionCall);
  m.Move(first, second, type);
  std::memcpy(m.At(second), saved, type);
}

void StatementErase(Interp& in) {
  const DataArea& m = in.mem;
  for (;;) {
    uint16_t record = FindArray(in);
    if (record == 0) RaiseError(in, kIllegalFunctionCall);
    uint16_t next = ArrayRecordEnd(m, record);
    uint16_t arraysEnd = m.Word(fv::ArraysEnd);
    m.Move(record, next, arraysEnd - next);
    m.SetWord(fv::ArraysEnd, static_cast<uint16_t>(arraysEnd - (next - record)));
    ForgetDecodedStatements(in.exec);
    if (CurrentChar(in) != ',') return;
    NextChar(in);
  }
}

void StatementDefstr(Interp& in) {
  DefineTypes(in, kStringType);
}
void StatementDefint(Interp& in) {
  DefineTypes(in, kIntegerType);
}
void StatementDefsng(Interp& in) {
  DefineTypes(in, kSingleType);
}
void StatementDefdbl(Interp& in) {
  DefineTypes(in, kDoubleType);
}

void StatementOption(Interp& in) {
  const DataArea& m = in.mem;
  for (uint8_t letter : {'B', 'A', 'S', 'E'}) {
    if (CurrentChar(in) != letter) RaiseError(in, kSyntaxError);
    NextChar(in);
  }
  uint8_t c = CurrentChar(in);
  uint8_t base;
  if (c == '0' || c == '1') {
    base = static_cast<uint8_t>(c - '0');
  } else if (c == constant::kDigitZero || c == constant::kDigitZero + 1) {
    base = static_cast<uint8_t>(c - constant::kDigitZero);
  } else {
    RaiseError(in, kSyntaxError);
  }
  NextChar(in);
  if (base != m.Byte(fv::OptionBase)) {
    if (m.Byte(fv::OptionBaseFixed) != 0 || m.Word(fv::ArraysEnd) != m.Word(fv::ArraysStart)) {
      RaiseError(in, kDuplicateDefinition);
    }
    m.SetByte(fv::OptionBase, base);
    ForgetDecodedStatements(in.exec);
  }
  m.SetByte(fv::OptionBaseFixed, 1);
}

}  // namespace okb
