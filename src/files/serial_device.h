// The serial ports COM1..COM4: OPEN with the option text, the text rules of writing, reading
// with its waits, EOF, LOC and LOF from the port's queue, GET and PUT as counted transfers.
#pragma once

#include <cstdint>

#include "files/device_table.h"

namespace okb {

struct Interp;

extern const DeviceOperations kSerialOperations;

// Port 1..4 of a device code.
inline int PortOf(uint8_t device) {
  return kFirstSerialDevice - device + 1;
}

// The block of the file that has port 1..4 open, 0 when it is closed.
uint16_t SerialPortBlock(Interp& in, int port);

// Start-up: every port record closed, width 255.
void InitialiseSerialPorts(Interp& in);

}  // namespace okb
