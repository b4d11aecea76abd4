// The interpreter's side of a machine-code run: the services a routine may call.
#pragma once

#include <cstdint>

#include "base/machine_routines.h"

namespace okb {

struct Interp;

// What a machine-code routine called from BASIC may use while it runs: the USR helpers
// (accumulator to BX and back), the BIOS and DOS interrupt services the emulated PC has, and
// the break key. A BASIC error inside a service stops the routine; the caller raises it.
class RoutineServices : public RoutineHost {
 public:
  explicit RoutineServices(Interp& in) : in_(in) {}

  bool CallHelper(int index, RoutineRegisters& registers) override;
  bool Interrupt(uint8_t number, RoutineRegisters& registers) override;
  bool Failed() const override { return error_ != 0; }
  bool StopRequested() override;

  // Runs the routine from registers.cs:registers.ip and raises "Illegal function call" when it
  // does not come back by its far return, or the error a service met.
  void Run(RoutineRegisters& registers);

 private:
  void VideoService(RoutineRegisters& r);
  void SetVideoMode(uint8_t mode);
  void ScrollWindow(RoutineRegisters& r, bool up);
  void WriteString(RoutineRegisters& r);
  bool KeyboardService(RoutineRegisters& r);
  void ClockService(RoutineRegisters& r);
  bool DosService(RoutineRegisters& r);

  Interp& in_;
  int error_ = 0;
};

}  // namespace okb
