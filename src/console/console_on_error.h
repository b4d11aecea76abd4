// The clean-up an I/O statement owes the console when an error leaves it half done.
#pragma once

#include <exception>

#include "base/interp.h"
#include "files/file_io.h"
#include "files/file_variables.h"

namespace okb {

// Held by an I/O statement: when an error leaves it, what was already written stays and the
// console is the current file again.
class ConsoleOnError {
 public:
  explicit ConsoleOnError(Interp& in) : in_(in), exceptions_(std::uncaught_exceptions()) {}
  ~ConsoleOnError() {
    if (std::uncaught_exceptions() > exceptions_) in_.mem.SetWord(fv::CurrentFile, kConsoleFile);
  }
  ConsoleOnError(const ConsoleOnError&) = delete;
  ConsoleOnError& operator=(const ConsoleOnError&) = delete;

 private:
  Interp& in_;
  int exceptions_;
};

}  // namespace okb
