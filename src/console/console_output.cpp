/*
 * Sends console text to the machine's standard output byte by byte, dropping carriage returns, so
 * that a new line arrives as a single line feed.
 */
#include "console/console_output.h"

#include "core/interp.h"

namespace okb {

void ConsoleWriteChar(Interp& in, uint8_t c) {
  if (c == '\r') return;
  in.machine.MachStdoutWrite(&c, 1);
}

void ConsoleWriteText(Interp& in, const char* text) {
  while (*text) ConsoleWriteChar(in, static_cast<uint8_t>(*text++));
}

void ConsoleNewLine(Interp& in) {
  ConsoleWriteChar(in, '\r');
  ConsoleWriteChar(in, '\n');
}

void ConsoleEnsureLineStart(Interp& in) {}

}  // namespace okb
