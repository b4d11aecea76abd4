// The option text of a serial port's name ("COM1:1200,N,8,1,BIN"), parsed into the port's
// record.
#pragma once

#include <cstdint>

namespace okb {

// Fields of a serial-port record (24 bytes, one per port).
namespace serial_record {
inline constexpr uint16_t kDevice = 0;
inline constexpr uint16_t kSpeed = 1;  // word
inline constexpr uint16_t kDataBits = 3;
inline constexpr uint16_t kParity = 4;     // 0 N, 1 O, 2 E, 3 M, 4 S
inline constexpr uint16_t kStopBits = 5;   // 0 one, 1 one and a half, 2 two
inline constexpr uint16_t kCdTimeout = 6;  // words, milliseconds
inline constexpr uint16_t kCsTimeout = 8;
inline constexpr uint16_t kDsTimeout = 10;
inline constexpr uint16_t kFlags = 12;
inline constexpr uint16_t kWidth = 13;
inline constexpr uint16_t kColumn = 14;
inline constexpr uint16_t kBlock = 15;  // word: the block of the file that has the port open

inline constexpr uint8_t kBinary = 0x01;
inline constexpr uint8_t kRs = 0x02;
inline constexpr uint8_t kPe = 0x04;
inline constexpr uint8_t kModeGiven = 0x10;  // BIN or ASC
inline constexpr uint8_t kCsGiven = 0x20;
inline constexpr uint8_t kLf = 0x40;
inline constexpr uint8_t kLastWasCr = 0x80;
}  // namespace serial_record

// The fields the option text sets.
struct SerialOptions {
  uint16_t speed = 300;
  uint8_t dataBits = 7;
  uint8_t parity = 2;
  uint8_t stopBits = 0;
  uint16_t cdTimeout = 0;
  uint16_t csTimeout = 1000;
  uint16_t dsTimeout = 1000;
  uint8_t flags = serial_record::kBinary;
};

// Parses `[speed] [,[parity] [,[data] [,[stop]]]]` and then any of ,RS ,CSn ,DSn ,CDn ,LF ,PE
// ,BIN ,ASC (blanks skipped, either case). False for text that is not such a list.
bool ParseSerialOptions(const char* text, SerialOptions* options);

}  // namespace okb
