// Turning the host DOS layer's answers into BASIC errors.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Turning the host DOS layer's answers into BASIC errors.

// A critical error the DOS layer reported: records ERDEV and ERDEV$ and raises the error of
// the critical-error table.
[[noreturn]] void RaiseCriticalError(Interp& in);

// The errors of opening, reading, writing and seeking a file (the OPEN table).
[[noreturn]] void RaiseFileError(Interp& in, int dosError);

// Raises the file error for a failed call; nothing for success.
inline void CheckFileCall(Interp& in, int dosError) {
  if (dosError != 0) RaiseFileError(in, dosError);
}

// The errors of CHDIR, MKDIR and RMDIR: access denied is "Path/File Access Error", anything
// else "Path not found".
[[noreturn]] void RaiseDirectoryError(Interp& in, int dosError);

// Sets ERDEV$ to the empty string at its fixed text (start-up).
void ClearDeviceError(Interp& in);

}  // namespace okb
