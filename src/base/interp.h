// The interpreter's registers and the host-side state of each subsystem, passed to every
// routine as `Interp& in`.
#pragma once

#include <cstdint>

#include "base/console_state.h"
#include "base/data_area.h"
#include "base/errors.h"
#include "base/exec_state.h"
#include "base/expr_state.h"
#include "base/file_state.h"
#include "base/machine_layer.h"
#include "base/program_state.h"
#include "base/upward_calls.h"

namespace okb {

// The interpreter: its registers and the host-side state of its subsystems. Everything a BASIC
// program can see lives in the data area; this struct holds only what has no address there
// (the text pointer and stack pointer, which the original kept in processor registers, and
// host resources such as open host files).
struct Interp {
  Interp(MachineLayer& machineLayer, DosServices& dosServices)
      : machine(machineLayer), mem(machineLayer.dataArea()), files{dosServices, {}} {}
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  MachineLayer& machine;
  DataArea mem;

  // Address of the byte last fetched from program text (see program/char_fetch.h).
  uint16_t textPointer = 0;
  // The interpreter's machine stack, a 16-bit pointer into the data area growing down; the
  // control stack's frames live on it.
  uint16_t stackPointer = 0;

  UpwardCalls upward;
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
