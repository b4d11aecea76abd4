// Error numbers, the one way to raise a BASIC error (RaiseError), and the exit of the interpreter.
#pragma once

#include <cstdint>
#include <string>

namespace okb {

struct Interp;

// Error numbers the interpreter raises; messages live in base/error_messages.cpp.
enum ErrorNumber : uint8_t {
  kNextWithoutFor = 1,
  kSyntaxError = 2,
  kReturnWithoutGosub = 3,
  kOutOfData = 4,
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kUndefinedLineNumber = 8,
  kSubscriptOutOfRange = 9,
  kDuplicateDefinition = 10,
  kDivisionByZero = 11,
  kIllegalDirect = 12,
  kTypeMismatch = 13,
  kOutOfStringSpace = 14,
  kStringTooLong = 15,
  kStringFormulaTooComplex = 16,
  kCantContinue = 17,
  kUndefinedUserFunction = 18,
  kNoResume = 19,
  kResumeWithoutError = 20,
  kUnprintableError = 21,
  kMissingOperand = 22,
  kLineBufferOverflow = 23,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kForWithoutNext = 26,
  kOutOfPaper = 27,
  kWhileWithoutWend = 29,
  kWendWithoutWhile = 30,
  kFieldOverflow = 50,
  kInternalError = 51,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kDirectStatementInFile = 66,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kCommunicationBufferOverflow = 69,
  kDiskWriteProtected = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kAdvancedFeature = 73,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
  kDeadlock = 77,
};

// What RaiseError throws. Only the statement loop catches it: it restores the stack to the
// statement's start and either enters the program's error handler or reports the message.
struct BasicError {
  uint8_t number;
};

[[noreturn]] inline void RaiseError(Interp&, uint8_t number) {
  throw BasicError{number};
}

// The message for an error number as it is printed; "Unprintable error" for numbers without one.
const char* ErrorMessage(uint8_t number);

}  // namespace okb

namespace okb {

// Thrown to leave the interpreter (SYSTEM, end of redirected input, a start-up failure);
// main() catches it, shuts the machine down and exits with the code. `hostReport`, when not
// empty, is the one line main() writes to standard error: what stopped the run, and where.
struct InterpreterExit {
  int code;
  std::string hostReport = {};
};

}  // namespace okb
