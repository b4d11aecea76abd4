#pragma once

namespace okb {

class Machine;

// What shows the emulated PC to a person (or to nobody): a terminal, a window, or headless.
// The machine calls it rarely (to present a changed screen, to gather keys, while waiting),
// never per character.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void Start(Machine& machine) = 0;
  // Gathers pending input into the machine's key queue and shows a changed screen.
  virtual void Pump(Machine& machine) = 0;
  // Blocks up to `timeoutMs` for input, then pumps.
  virtual void Wait(Machine& machine, int timeoutMs) = 0;
  // Restores the host terminal or window; safe to call more than once.
  virtual void Stop(Machine& machine) = 0;
};

}  // namespace okb
