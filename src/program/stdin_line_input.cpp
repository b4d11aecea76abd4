/*
 * Copies one line of standard input, byte by byte, into the interpreter's memory for direct mode.
 */
#include "program/stdin_line_input.h"

#include "core/errors.h"
#include "core/interp.h"

namespace okb {

bool ReadDirectModeLine(Interp& in) {
  uint16_t length = 0;
  int c = in.machine.MachStdinRead();
  // Only an end of input before any byte exits; an unterminated last line is still returned.
  if (c < 0) throw InterpreterExit{0};
  for (; c >= 0 && c != '\n'; c = in.machine.MachStdinRead()) {
    // Excess characters are consumed too, so they cannot start the next line.
    if (c == '\r' || length == 255) continue;
    in.mem.SetByte(static_cast<uint16_t>(kDirectModeInputLine + length++), static_cast<uint8_t>(c));
  }
  while (length > 0 && in.mem[static_cast<uint16_t>(kDirectModeInputLine + length - 1)] == ' ') {
    --length;
  }
  in.mem.SetByte(static_cast<uint16_t>(kDirectModeInputLine + length), 0);
  return true;
}

}  // namespace okb
