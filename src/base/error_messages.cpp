// The message of each error number, as the interpreter prints it.
#include "base/errors.h"

namespace okb {
namespace {

// Numbers 1-34 and 50-77 have entries; "?" marks a number without a message.
constexpr const char* kLowMessages[] = {
    "?",
    "NEXT without FOR",
    "Syntax error",
    "RETURN without GOSUB",
    "Out of DATA",
    "Illegal function call",
    "Overflow",
    "Out of memory",
    "Undefined line number",
    "Subscript out of range",
    "Duplicate Definition",
    "Division by zero",
    "Illegal direct",
    "Type mismatch",
    "Out of string space",
    "String too long",
    "String formula too complex",
    "Can't continue",
    "Undefined user function",
    "No RESUME",
    "RESUME without error",
    "Unprintable error",
    "Missing operand",
    "Line buffer overflow",
    "Device Timeout",
    "Device Fault",
    "FOR Without NEXT",
    "Out of Paper",
    "?",
    "WHILE without WEND",
    "WEND without WHILE",
    "?",
    "?",
    "?",
    "?",
};

// Entry 0 belongs to error 50, so position matters: an entry added or dropped in the middle shifts
// each later message to the wrong number.
constexpr const char* kHighMessages[] = {
    "FIELD overflow",
    "Internal error",
    "Bad file number",
    "File not found",
    "Bad file mode",
    "File already open",
    "?",
    "Device I/O Error",
    "File already exists",
    "?",
    "?",
    "Disk full",
    "Input past end",
    "Bad record number",
    "Bad file name",
    "?",
    "Direct statement in file",
    "Too many files",
    "Device Unavailable",
    "Communication buffer overflow",
    "Disk write protected",
    "Disk not Ready",
    "Disk media error",
    "Advanced Feature",
    "Rename across disks",
    "Path/File Access Error",
    "Path not found",
    "Deadlock",
};

}  // namespace

// Never returns null: the result points to a string literal, which the caller must not free.
const char* ErrorMessage(uint8_t number) {
  // This default stands for numbers outside both tables, such as 0, 40 or 200.
  const char* message = "?";
  // These bounds must match the table sizes, since nothing else checks the index.
  if (number >= 1 && number <= 34) {
    message = kLowMessages[number];
  } else if (number >= 50 && number <= 77) {
    // For example, 53 reads entry 3, "File not found".
    message = kHighMessages[number - 50];
  }
  // Gaps inside the tables, such as 28 or 56, and numbers outside them meet here and give entry
  // 21. Only the first character is tested, so no real message may begin with '?'.
  return message[0] == '?' ? kLowMessages[kUnprintableError] : message;
}

}  // namespace okb
