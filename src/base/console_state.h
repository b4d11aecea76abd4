// Host-side state of the console that has no address in the data area.
#pragma once

namespace okb {

// Host-side state of the console subsystem that has no place in the data area.
struct ConsoleState {
  // The screen writer's last character was a carriage return: a line feed then only moves to
  // the next row instead of continuing the logical line.
  bool afterCarriageReturn = false;
  // The last line of redirected standard input ended with CR: an LF right after it is skipped.
  bool stdinLineEndedWithCr = false;
};

}  // namespace okb
