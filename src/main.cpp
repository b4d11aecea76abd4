#include <memory>
#include <string>

#include "core/errors.h"
#include "core/interp.h"
#include "core/startup.h"
#include "host/headless_front_end.h"
#include "machine/machine.h"

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) tail += std::string(" ") + argv[i];
  okb::Machine machine(std::make_unique<okb::HeadlessFrontEnd>());
  okb::Interp interp(machine);
  int exitCode = 0;
  try {
    okb::StartInterpreter(interp, tail);
  } catch (const okb::InterpreterExit& exit) {
    exitCode = exit.code;
  }
  machine.MachShutdown();
  return exitCode;
}
