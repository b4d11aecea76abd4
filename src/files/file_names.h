// File specifications and device codes.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Device codes stored in a block: 0 is the disk, the character devices count down from 0xFF.
inline constexpr uint8_t kDiskDevice = 0;
inline constexpr uint8_t kKeyboardDevice = 0xFF;
inline constexpr uint8_t kScreenDevice = 0xFE;
inline constexpr uint8_t kConsoleDevice = 0xFD;
inline constexpr uint8_t kFirstPrinterDevice = 0xFC;
inline constexpr uint8_t kLastPrinterDevice = 0xFA;
inline constexpr uint8_t kFirstSerialDevice = 0xF9;
inline constexpr uint8_t kLastSerialDevice = 0xF6;
inline constexpr int kDeviceCount = 10;

// Splits a file-name string into device or drive and the rest. Returns the device code (0 for
// a disk file) and stores it and the drive (0 = current, 1 = A:) in ParsedDeviceCode and
// ParsedDrive; a device's option text goes to DeviceOptionText. Raises "Bad file name".
uint8_t ParseFileSpec(Interp& in, const uint8_t* name, uint8_t length);

// Builds the DOS path of a disk name in DosPathBuffer and its 12-character 8.3 name part in
// NormalisedName; appends ".BAS" to a name part without '.' when `defaultExtension` is set.
// Returns true when the name holds wildcards. Raises "Bad file name" for control characters.
bool NormaliseFileName(Interp& in, const uint8_t* name, uint8_t length, bool defaultExtension);

// True when the last normalised name had no name part (only a drive and/or directories).
bool NormalisedNameEmpty(Interp& in);

}  // namespace okb
