// The fixed variables of the file layer.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"

// Fixed variables of the file layer (band 0x0800-0x08FF).
namespace okb::fv {

// 0 = console, 0xFFFF = first printer, else the address of a file control block.
inline constexpr uint16_t CurrentFile = 0x0800;
// The block an OPEN has taken but not finished; an error before the end releases it.
inline constexpr uint16_t BlockBeingOpened = 0x0802;
// The on-demand block list: address of the lowest block header (0 while the list is empty).
inline constexpr uint16_t FileBlockList = 0x0804;
// Result of the last file-name parse: device code (0 for disk) and drive (0 = current).
inline constexpr uint16_t ParsedDeviceCode = 0x0806;  // byte
inline constexpr uint16_t ParsedDrive = 0x0807;       // byte
// Last critical error: low byte the DOS code, high byte drive or 80h + device attribute bits.
inline constexpr uint16_t ErdevValue = 0x080E;
// ERDEV$: a string descriptor whose address field always points at ErdevTextChars.
inline constexpr uint16_t ErdevText = 0x0810;       // 3 bytes
inline constexpr uint16_t ErdevTextChars = 0x0813;  // 8 bytes
// The normalised 8.3 name of the last name parsed (name, '.', extension, NUL-padded).
inline constexpr uint16_t NormalisedName = 0x081B;  // 12 bytes and a NUL
inline constexpr uint16_t kNormalisedNameSize = 12;
// Text after a device name's colon (the options of COM and LPT), NUL-ended.
inline constexpr uint16_t DeviceOptionText = 0x0828;  // 64 bytes
inline constexpr uint16_t kDeviceOptionTextSize = 64;
// The full DOS path handed to the host DOS layer, NUL-ended.
inline constexpr uint16_t DosPathBuffer = 0x0868;  // 128 bytes up to 0x08E7
inline constexpr uint16_t kDosPathBufferSize = 128;
// The printer records of LPT1..LPT3: width, column, and 0xFF while the last byte written was a
// carriage return.
inline constexpr uint16_t PrinterRecords = 0x08E8;  // 3 x 3 bytes
inline constexpr uint16_t kPrinterRecordSize = 3;
// The serial-port records of COM1..COM4 (files/serial_device.h has the fields), in a band of
// their own.
inline constexpr uint16_t SerialPortRecords = 0x02A0;  // 4 x 24 bytes up to 0x02FF
inline constexpr uint16_t kSerialPortRecordSize = 24;

static_assert(InBand(band::kFiles, CurrentFile, 2) && InBand(band::kFiles, PrinterRecords, 9));
static_assert(InBand(band::kSerialPorts, SerialPortRecords, 4 * 24));

}  // namespace okb::fv
