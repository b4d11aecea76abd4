#pragma once

#include "host/dos_services.h"

namespace okb {

// Host-side state of the file layer: the DOS that stands behind the file control blocks.
struct FileState {
  DosServices dos;
};

}  // namespace okb
