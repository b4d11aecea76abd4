// The printers LPT1..LPT3: their records (width, column, last byte a carriage return), the
// text rules of printing, and the printer files.
#pragma once

#include <cstdint>

#include "files/device_table.h"

namespace okb {

struct Interp;

extern const DeviceOperations kPrinterOperations;

// Printer 1..3 of a device code.
inline int PrinterOf(uint8_t device) {
  return kFirstPrinterDevice - device + 1;
}

// LPRINT and LLIST: a byte to the first printer under its record's width.
void LprintWriteChar(Interp& in, uint8_t c);
uint8_t PrinterColumn(Interp& in, int printer);
uint8_t PrinterWidth(Interp& in, int printer);
// WIDTH LPRINT n and WIDTH "LPTn:", n.
void SetPrinterWidth(Interp& in, int printer, uint8_t width);
// Hands over what the printers were given as jobs (CLOSE).
void EndPrintJobs(Interp& in);
// Start-up: every printer at width 80, column 0.
void InitialisePrinters(Interp& in);

}  // namespace okb
