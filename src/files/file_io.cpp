#include "files/file_io.h"

#include "console/console_output.h"
#include "core/interp.h"

namespace okb {

void WriteChar(Interp& in, uint8_t c) { ConsoleWriteChar(in, c); }

void WriteText(Interp& in, const char* text) {
  while (*text) WriteChar(in, static_cast<uint8_t>(*text++));
}

void NewLine(Interp& in) {
  WriteChar(in, '\r');
  WriteChar(in, '\n');
}

void EndIoStatement(Interp& in) {}

}  // namespace okb
