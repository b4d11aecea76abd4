// The two caches of variable lookups: by name (VariableCache, the record of a name) and by
// text site (NameSiteCache, what the lookup at a place in the program text found). Both are
// hints checked on every use; the lookup rules they speed up are in expr/variables.cpp.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "base/name_site_cache.h"
#include "expr/expr_variables.h"
#include "expr/variable_name.h"
#include "expr/variables.h"

namespace okb {

// Forgets the cache when the simple-variable table was moved or rebuilt by someone else.
inline VariableCache& CheckedCache(Interp& in) {
  VariableCache& cache = in.expr.variableCache;
  uint16_t variablesStart = in.mem.Word(fv::VariablesStart);
  uint16_t arraysStart = in.mem.Word(fv::ArraysStart);
  if (variablesStart != cache.knownVariablesStart || arraysStart != cache.knownArraysStart) {
    ++cache.generation;
    ++cache.arrayGeneration;
    cache.knownVariablesStart = variablesStart;
    cache.knownArraysStart = arraysStart;
  }
  return cache;
}

// Forgets the array cache when the array table was changed by someone else.
inline VariableCache& CheckedArrayCache(Interp& in) {
  VariableCache& cache = CheckedCache(in);
  uint16_t size = static_cast<uint16_t>(in.mem.Word(fv::ArraysEnd) - cache.knownArraysStart);
  if (size != cache.knownArraysSize) {
    ++cache.arrayGeneration;
    cache.knownArraysSize = size;
  }
  return cache;
}

// Site-cache entries compare 8 bytes from their addresses, which must not wrap.
constexpr uint16_t kLastCachedAddress = 0xFFF0;

// A mask of the low `count` bytes, 1 to 8.
inline uint64_t LowBytes(int count) {
  return ~uint64_t{0} >> (64 - 8 * count);
}

inline uint64_t EightBytesAt(const DataArea& m, uint16_t address) {
  uint64_t bytes;
  std::memcpy(&bytes, m.At(address), 8);
  return bytes;
}

inline bool RecordNameUnchanged(const DataArea& m, uint16_t record,
                                const NameSiteCache::Entry& entry) {
  return (EightBytesAt(m, record) & entry.recordNameMask) == entry.recordName;
}

// Lookups in these modes outside user functions use the site cache. An entry made in either
// mode answers both: a simple variable's entry is only made when no '(' or '[' follows.
inline bool SiteCacheApplies(Interp& in, LookupMode mode) {
  return (mode == LookupMode::kNormal || mode == LookupMode::kSimpleOnly) &&
         in.mem.Byte(fv::InFunction) == 0;
}

// The site-cache entry that answers a lookup at the text pointer, or null. An array entry's
// record is checked once its subscripts are read.
[[gnu::always_inline]] inline const NameSiteCache::Entry* CachedSiteEntry(Interp& in) {
  const DataArea& m = in.mem;
  auto mode = static_cast<LookupMode>(m.Byte(fv::VariableLookupMode));
  if (!SiteCacheApplies(in, mode)) return nullptr;
  uint16_t site = in.textPointer;
  const NameSiteCache::Entry& entry = in.expr.nameSites.At(site);
  if (entry.site != site || (EightBytesAt(m, site) & entry.textMask) != entry.text) {
    return nullptr;
  }
  if (entry.typeSource != 0 && m.Byte(entry.typeSource) != entry.type) {
    return nullptr;
  }
  if (entry.array) return mode == LookupMode::kNormal ? &entry : nullptr;
  const VariableCache& cache = in.expr.variableCache;
  // VariablesStart and ArraysStart in one read.
  static_assert(fv::ArraysStart == fv::VariablesStart + 2);
  uint16_t bounds[2];
  std::memcpy(bounds, m.At(fv::VariablesStart), 4);
  if (bounds[0] != cache.knownVariablesStart || bounds[1] != cache.knownArraysStart) {
    CheckedCache(in);
  }
  if (cache.generation != entry.generation || !RecordNameUnchanged(m, entry.record, entry)) {
    return nullptr;
  }
  return &entry;
}

// Moves the text pointer past the name of a cache hit and sets LastVariableType; returns the
// value's address of a simple variable.
inline uint16_t TakeCachedSite(Interp& in, const NameSiteCache::Entry& entry) {
  uint8_t& mode = in.mem[fv::VariableLookupMode];
  if (mode != static_cast<uint8_t>(LookupMode::kNormal)) {
    mode = static_cast<uint8_t>(LookupMode::kNormal);
  }
  in.textPointer = static_cast<uint16_t>(entry.site + entry.textLength);
  in.mem.SetByte(fv::LastVariableType, entry.type);
  return static_cast<uint16_t>(entry.record + entry.recordNameLength);
}

// Records what the lookup of `name` at `site` found, when the text from the site to the next
// significant character (now at the text pointer) is plain name characters and blanks.
void RememberSite(Interp& in, uint16_t site, uint16_t nameEnd, const VariableName& name,
                  uint16_t record, bool array);

}  // namespace okb
