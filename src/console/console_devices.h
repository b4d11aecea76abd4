// The console's devices as files: KYBD: (keys without echo or editing), SCRN: (the screen
// through the console path) and CONS: (bytes straight to standard output).
#pragma once

#include "files/device_table.h"

namespace okb {

extern const DeviceOperations kKeyboardOperations;
extern const DeviceOperations kScreenOperations;
extern const DeviceOperations kConsoleOperations;

}  // namespace okb
