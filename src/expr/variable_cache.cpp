// Filling the site cache: what a full lookup found at a place in the text.
#include "expr/variable_cache.h"

#include "expr/variable_records.h"
#include "number/accumulator.h"

namespace okb {

namespace {

// Stores what a full lookup found at a text site, so that CachedSiteEntry can answer the next
// lookup there by comparing masked 8-byte words instead of parsing. Text or addresses that do not
// qualify return before the entry is touched.
bool IsSuffixChar(uint8_t c) {
  return c == '%' || c == '$' || c == '!' || c == '#';
}

}  // namespace

void RememberSite(Interp& in, uint16_t site, uint16_t nameEnd, const VariableName& name,
                  uint16_t record, bool array) {
  const DataArea& m = in.mem;
  int textLength = nameEnd - site;
  int recordNameLength = kRecordNameHeader + name.extensionLength;
  // The + 1 counts the character after the name: AB% needs 4 bytes, and a longer name put there
  // later no longer matches.
  if (nameEnd < site || textLength + 1 > NameSiteCache::kMaxBytes ||
      recordNameLength > NameSiteCache::kMaxBytes || nameEnd > kLastCachedAddress ||
      record > kLastCachedAddress) {
    return;
  }
  bool suffix = false;
  for (uint16_t a = site; a <= nameEnd; ++a) {
    uint8_t c = m.Byte(a);
    if (c >= 0x0B && c <= 0x1F) return;
    if (a == nameEnd) break;
    if (IsSuffixChar(c)) {
      suffix = true;
    } else if (!(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9') && c != '.' && c != ' ' &&
               c != '\t' && c != '\n') {
      return;
    }
  }
  const VariableCache& cache = in.expr.variableCache;
  NameSiteCache::Entry& entry = in.expr.nameSites.At(site);
  entry.site = site;
  entry.textLength = static_cast<uint8_t>(textLength);
  entry.textMask = LowBytes(textLength + 1);
  entry.text = EightBytesAt(m, site) & entry.textMask;
  entry.recordNameLength = static_cast<uint8_t>(recordNameLength);
  entry.recordNameMask = LowBytes(recordNameLength);
  entry.recordName = EightBytesAt(m, record) & entry.recordNameMask;
  entry.type = name.type;
  // Without a suffix the type is the letter's default, so its table address is kept and a changed
  // default refuses the entry; 0 skips that test.
  entry.typeSource = suffix ? 0 : static_cast<uint16_t>(fv::DefaultTypeTable + name.first - 'A');
  entry.array = array;
  if (array) {
    entry.generation = cache.arrayGeneration;
    // Kept relative to the start of the array table, while a simple variable's record is an
    // absolute address.
    entry.record = static_cast<uint16_t>(record - cache.knownArraysStart);
  } else {
    entry.generation = cache.generation;
    entry.record = record;
  }
}

}  // namespace okb
