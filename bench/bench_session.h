// A started interpreter on the headless front end holding one program, for benchmarks.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/startup.h"
#include "core/statement_loop.h"
#include "host/headless_front_end.h"
#include "host/posix_dos_services.h"
#include "machine/machine.h"
#include "program/line_store.h"
#include "program/tokenizer.h"
#include "screen/console_variables.h"

namespace okb {

// A started interpreter holding one program.
class Session {
 public:
  // The machine and the DOS services are handed to in_ as it is built, so both must stay declared
  // before it.
  Session() : machine_(std::make_unique<HeadlessFrontEnd>()), in_(machine_, dos_) {
    PrepareInterpreter(in_, "");
  }

  void Store(uint16_t number, const std::string& text) {
    std::memcpy(in_.mem.At(fv::LineInputBuffer), text.c_str(), text.size() + 1);
    StoreProgramLine(in_, number, CrunchLine(in_, fv::LineInputBuffer));
  }

  // The four bytes copied include the closing NUL. RUN takes the same path through the line buffer
  // and the cruncher as stored text, then goes to the statement loop. The stored program stays in
  // place, so one session can run it once per iteration.
  void Run() {
    const char run[] = "RUN";
    std::memcpy(in_.mem.At(fv::LineInputBuffer), run, sizeof run);
    CrunchLine(in_, fv::LineInputBuffer);
    in_.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
    RunStatements(in_);
  }

  Interp& in() { return in_; }

 private:
  Machine machine_;
  PosixDosServices dos_;
  Interp in_;
};

}  // namespace okb
