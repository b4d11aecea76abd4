// The clean-up an I/O statement owes the console when an error leaves it half done.
#pragma once

#include "base/interp.h"
#include "files/file_io.h"
#include "files/file_variables.h"

namespace okb {

// Runs the body of an I/O statement: when an error leaves it, what was already written stays
// and the console is the current file again. A handler rather than a guard object, which would
// ask the run-time library for the count of exceptions in flight on every statement.
template <typename Body>
void RunConsoleStatement(Interp& in, Body body) {
  try {
    body();
  } catch (...) {
    in.mem.SetWord(fv::CurrentFile, kConsoleFile);
    throw;
  }
}

}  // namespace okb
