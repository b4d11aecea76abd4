#pragma once

#include "machine/front_end.h"

namespace okb {

// No screen and no keyboard: standard input and output carry the console.
class HeadlessFrontEnd : public FrontEnd {
 public:
  void Start(Machine& machine) override {}
  void Pump(Machine& machine) override {}
  void Wait(Machine& machine, int timeoutMs) override {}
  void Stop(Machine& machine) override {}
};

}  // namespace okb
