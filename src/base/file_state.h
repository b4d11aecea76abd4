// Host-side state of the file layer, kept in Interp.
#pragma once

#include <string>

namespace okb {

class DosServices;

// Host-side state of the file layer: the DOS that stands behind the file control blocks.
struct FileState {
  DosServices& dos;
  // The name part of the last normalised name as it was written (with ".BAS" when that was
  // added): a host file of that full name is found even when its 8.3 form is ambiguous.
  std::string longName;
};

}  // namespace okb
