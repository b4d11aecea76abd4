// Connects the machine's printers and serial ports to what the command line names.
#pragma once

#include <string>

#include "host/host_options.h"
#include "host/posix_dos_services.h"
#include "machine/machine.h"

namespace okb {

// Every printer gets a host printer (a file by default); a serial port only when its option
// is given. False, with `message` saying why, when a line cannot be set up.
bool AttachHostDevices(Machine& machine, const PosixDosServices& dos, const HostOptions& options,
                       std::string* message);

}  // namespace okb
