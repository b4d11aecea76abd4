#include "machine/machine.h"

#include <unistd.h>

#include <cstring>

#include "machine/front_end.h"

namespace okb {

Machine::Machine(std::unique_ptr<FrontEnd> frontEnd)
    : memory_(new uint8_t[kMemorySize]()), frontEnd_(std::move(frontEnd)) {}

Machine::~Machine() = default;

int Machine::MachStdinRead() {
  uint8_t byte;
  return read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
}

void Machine::MachStdoutWrite(const uint8_t* bytes, int count) {
  while (count > 0) {
    ssize_t written = write(STDOUT_FILENO, bytes, count);
    if (written <= 0) return;
    bytes += written;
    count -= static_cast<int>(written);
  }
}

bool Machine::StdinIsConsole() const { return isatty(STDIN_FILENO); }
bool Machine::StdoutIsConsole() const { return isatty(STDOUT_FILENO); }

}  // namespace okb
