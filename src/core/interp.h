#pragma once

#include <cstdint>

#include "console/console_state.h"
#include "core/data_area.h"
#include "core/errors.h"
#include "core/exec_state.h"
#include "expr/expr_state.h"
#include "files/file_state.h"
#include "machine/machine.h"
#include "program/program_state.h"

namespace okb {

// The interpreter: its registers and the host-side state of its subsystems. Everything a BASIC
// program can see lives in the data area; this struct holds only what has no address there
// (the text pointer and stack pointer, which the original kept in processor registers, and
// host resources such as open host files).
struct Interp {
  explicit Interp(Machine& machineLayer)
      : machine(machineLayer), mem(machineLayer.dataArea()) {}
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  Machine& machine;
  DataArea mem;

  // Address of the byte last fetched from program text (see program/char_fetch.h).
  uint16_t textPointer = 0;
  // The interpreter's machine stack, a 16-bit pointer into the data area growing down; the
  // control stack's frames live on it.
  uint16_t stackPointer = 0;

  ProgramState program;
  ExecState exec;
  ExprState expr;
  ConsoleState console;
  FileState files;

  void Push(uint16_t word) {
    stackPointer = static_cast<uint16_t>(stackPointer - 2);
    mem.SetWord(stackPointer, word);
  }
  uint16_t Pop() {
    uint16_t word = mem.Word(stackPointer);
    stackPointer = static_cast<uint16_t>(stackPointer + 2);
    return word;
  }
};

}  // namespace okb
