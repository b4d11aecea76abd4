// The byte layout of a file control block in the data area.
#pragma once

#include <cstdint>

// Layout of a file control block in the data area. VARPTR(#n) returns the address of byte 0,
// so programs can PEEK every field below.
namespace okb::fcb {

inline constexpr uint16_t kMode = 0;
inline constexpr uint16_t kFileName = 1;  // 12 bytes
inline constexpr uint16_t kBufferIndex = 13;
inline constexpr uint16_t kBufferSize = 15;
inline constexpr uint16_t kFileLength = 17;  // 4 bytes
inline constexpr uint16_t kFileDate = 21;
inline constexpr uint16_t kFileTime = 23;
inline constexpr uint16_t kHandle = 25;
inline constexpr uint16_t kBytesInBuffer = 27;
inline constexpr uint16_t kPosition = 29;  // 4 bytes
inline constexpr uint16_t kCharacterDevice = 34;
inline constexpr uint16_t kRecordNumber = 35;  // 3 bytes
inline constexpr uint16_t kShortRead = 38;
inline constexpr uint16_t kBlockCount = 39;
inline constexpr uint16_t kDataFlag = 41;
inline constexpr uint16_t kDataFlagCopy = 42;
inline constexpr uint16_t kBinary = 43;
inline constexpr uint16_t kPushedBack = 44;
inline constexpr uint16_t kDeviceCode = 46;
inline constexpr uint16_t kWidth = 47;
inline constexpr uint16_t kFlags = 49;
inline constexpr uint16_t kColumn = 50;
inline constexpr uint16_t kBuffer = 51;  // 128 bytes
inline constexpr uint16_t kRecordLength = 179;
inline constexpr uint16_t kLastRecord = 183;
inline constexpr uint16_t kRecordFill = 186;
inline constexpr uint16_t kRecordBuffer = 188;

inline constexpr uint16_t kSequentialBufferSize = 128;
// Size of a block for the keyboard, screen, console and printers: up to the column field.
inline constexpr uint16_t kCharacterDeviceBlockSize = 51;
inline constexpr uint16_t kDiskBlockSize = 188;
// Header in front of an on-demand block: reserved, file number, reserved word, next header.
inline constexpr uint16_t kHeaderSize = 6;
inline constexpr uint16_t kHeaderNumber = 1;
inline constexpr uint16_t kHeaderNext = 4;

inline constexpr uint8_t kPushedBackWaiting = 0x80;
inline constexpr uint8_t kCharacterDeviceFlag = 0x80;

}  // namespace okb::fcb

namespace okb {

// File modes as stored in a block's mode byte.
inline constexpr uint8_t kModeFree = 0;
inline constexpr uint8_t kModeInput = 1;
inline constexpr uint8_t kModeOutput = 2;
inline constexpr uint8_t kModeRandom = 4;
// OPEN asks for append; the block then holds output mode.
inline constexpr uint8_t kModeAppend = 8;
// SAVE asks for output that replaces an existing file only once it is completely written.
inline constexpr uint8_t kModeReplace = 16;

}  // namespace okb
