// The few calls a floor makes into the floors above it, as function pointers that the
// execution floor fills in when it puts the interpreter together (InstallUpwardCalls). Each
// starts out raising "Internal error", so a missing installation shows as a BASIC error.
#pragma once

#include <cstdint>

#include "base/errors.h"

namespace okb {

struct Interp;

struct UpwardCalls {
  [[noreturn]] static void NotInstalled(Interp& in) { RaiseError(in, kInternalError); }
  [[noreturn]] static void NotInstalledAt(Interp& in, uint16_t) { RaiseError(in, kInternalError); }

  // Forgets variables, arrays, strings, traps and open files but keeps the program; the
  // statement loop goes on at the given text pointer (a line stored, deleted or loaded).
  void (*resetVariables)(Interp&, uint16_t textPointer) = NotInstalledAt;
  // Compacts string space (room for a program line).
  void (*collectGarbage)(Interp&) = NotInstalled;
  // Stops the program as the break key does; does not return.
  void (*breakProgram)(Interp&) = NotInstalled;
  // Serves the keyboard and timer events a long-running statement must not hold up.
  void (*pollEvents)(Interp&) = NotInstalled;
  // Resets the graphics state: viewport, window, last point, DRAW state (NEW, a new screen
  // mode, CLS of the whole screen).
  void (*resetGraphics)(Interp&) = NotInstalled;
};

}  // namespace okb
