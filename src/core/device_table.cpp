// The device table, assembled from the drivers of the console, the printers and the serial
// ports.
#include "files/device_table.h"

#include "console/console_devices.h"
#include "core/statement_loop.h"
#include "files/printer_device.h"
#include "files/serial_device.h"

namespace okb {

const DeviceTable kDeviceTable = {
    {
        &kKeyboardOperations,  // FF KYBD
        &kScreenOperations,    // FE SCRN
        &kConsoleOperations,   // FD CONS
        &kPrinterOperations,   // FC LPT1
        &kPrinterOperations,   // FB LPT2
        &kPrinterOperations,   // FA LPT3
        &kSerialOperations,    // F9 COM1
        &kSerialOperations,    // F8 COM2
        &kSerialOperations,    // F7 COM3
        &kSerialOperations,    // F6 COM4
    },
    PollKeyboardEvents,
    BreakProgram,
};

}  // namespace okb
