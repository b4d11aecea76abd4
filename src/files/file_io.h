#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The file layer's byte interface: `CurrentFile` selects the console, the printer or a file
// control block, and every statement reads and writes through these.
void WriteChar(Interp& in, uint8_t c);
void WriteText(Interp& in, const char* text);
void NewLine(Interp& in);
// Returns the console to being the current file; every I/O statement ends with it.
void EndIoStatement(Interp& in);

}  // namespace okb
