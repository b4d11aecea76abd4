// The device table: for each character device the operations the file layer sends it. A
// missing operation is one the device refuses ("Bad file mode").
#pragma once

#include <cstdint>

#include "files/file_names.h"

namespace okb {

struct Interp;

struct DeviceOperations {
  // Takes the block of file `number` and opens the device on it; the option text is in
  // DeviceOptionText. `recordLength` 0 means the default.
  void (*open)(Interp& in, uint8_t number, uint8_t device, uint8_t mode, uint16_t recordLength);
  // CLOSE; the block is freed by the caller. Missing: nothing to do.
  void (*close)(Interp& in, uint16_t block);
  void (*write)(Interp& in, uint16_t block, uint8_t c);
  // The next byte, waiting for it; -1 at the end of the file.
  int (*read)(Interp& in, uint16_t block);
  bool (*atEnd)(Interp& in, uint16_t block);
  int (*location)(Interp& in, uint16_t block);
  int (*length)(Interp& in, uint16_t block);
  // GET (put false) and PUT of `count` bytes of the record buffer, -1 for the record length.
  void (*transfer)(Interp& in, uint16_t block, bool put, int count);
  uint8_t (*column)(Interp& in, uint16_t block);
  uint8_t (*width)(Interp& in, uint16_t block);
  // WIDTH "name:", n (the width is 1..255).
  void (*setWidth)(Interp& in, uint8_t device, uint8_t width);
};

// The drivers in device-code order (KYBD first); what waiting for a device does between its
// tries (the break key and the event polls); and how the break key seen by a driver stops the
// program. Assembled where every driver and the statement loop are known.
struct DeviceTable {
  const DeviceOperations* devices[kDeviceCount];
  void (*pollWhileWaiting)(Interp& in);
  void (*breakProgram)(Interp& in);
};
extern const DeviceTable kDeviceTable;

// A device code outside the table (a block a program POKEd) names a device that refuses
// every operation.
inline const DeviceOperations& DeviceOperationsOf(uint8_t device) {
  static constexpr DeviceOperations kNoDevice{};
  int index = 0xFF - device;
  return index < kDeviceCount ? *kDeviceTable.devices[index] : kNoDevice;
}

// For the drivers' open: refuses a mode outside `acceptedModes` (a set of mode bits) with "Bad
// file mode", takes the block and stores the device code, mode, width and column.
uint16_t TakeDeviceBlock(Interp& in, uint8_t number, uint8_t device, uint8_t mode,
                         uint8_t acceptedModes, uint16_t size, uint8_t width, uint8_t column);

}  // namespace okb
