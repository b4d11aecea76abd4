// Walks over stored token text that do not execute it.
#pragma once

#include <cstdint>

#include "base/data_area.h"

namespace okb {

// Walks stored token text without executing it. Embedded constants are stepped over whole
// (their value bytes are never taken for ":" or an end of line), strings are skipped, a REM
// takes the rest of its line and DATA the rest of its statement.

// Address of the ":" or 0 that ends the statement containing `at` (scanning from `at` itself).
uint16_t StatementEndFrom(const DataArea& m, uint16_t at);
// Address of the 0 that ends the line containing `at`.
uint16_t LineEndFrom(const DataArea& m, uint16_t at);
// The end byte of the line of a remark whose text starts at `at` (remarks are stored as typed).
uint16_t RemarkEnd(const DataArea& m, uint16_t at);
// The ":" or 0 ending a DATA statement whose items start at `at` (stored as typed; quoted
// items may hold ":").
uint16_t DataEnd(const DataArea& m, uint16_t at);
// Address of the first byte at or after `at` that is not a blank, tab or line feed.
uint16_t SkipBlanks(const DataArea& m, uint16_t at);
// Number of value bytes behind an embedded constant code (0 for other bytes).
uint16_t ConstantLength(uint8_t code);

}  // namespace okb

namespace okb {

enum class LoopKind { kForNext, kWhileWend };

// Where a forward scan for the NEXT or WEND closing a loop stopped.
struct ScanResult {
  bool found;
  // The first significant character after the closing NEXT or WEND keyword, or after the
  // comma of a NEXT list.
  uint16_t position;
  // The line the closing statement stands in.
  uint16_t lineNumber;
};

// Scans the statements after `from` (a statement boundary, ":" or a line's end byte, or a place
// inside a statement, whose rest is walked first) through the rest of the program for the statement
// that closes a loop opened just before: each FOR (WHILE) at a statement start opens one more
// level, each NEXT (WEND) and each further variable of a NEXT list closes one. Statement starts are
// a line's first statement, every statement after ":" and the text after THEN and ELSE.
// `currentLine` is the line of `from`.
ScanResult ScanForward(const DataArea& m, uint16_t from, uint16_t currentLine, LoopKind kind);

// For an IF whose condition is false: from `at`, the rest of the line is scanned for the ELSE
// that belongs to this IF (every IF met opens one more level). Returns the address of that ELSE
// token, or of the line's end byte when there is none.
uint16_t FindMatchingElse(const DataArea& m, uint16_t at);

}  // namespace okb
