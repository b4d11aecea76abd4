#include <memory>

#include "core/interp.h"
#include "core/startup.h"
#include "host/headless_front_end.h"
#include "machine/machine.h"

int main(int argc, char** argv) {
  okb::Machine machine(std::make_unique<okb::HeadlessFrontEnd>());
  okb::Interp interp(machine);
  return okb::StartInterpreter(interp, argc, argv);
}
