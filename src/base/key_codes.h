// Key codes as the machine layer delivers them to the console input.
#pragma once

#include <cstdint>

namespace okb {

// A key as the machine layer delivers it. The low byte is the code; the class bits above it say
// how the console input treats it.
using KeyCode = int32_t;

inline constexpr KeyCode kNoKey = -1;
inline constexpr KeyCode kCommandMarker = 0x100;  // editing command for the screen writer
inline constexpr KeyCode kClass80 = 0x8000;       // function key (20h-29h) or Alt+letter
inline constexpr KeyCode kExtendedKey = 0xFE00;   // FEh then a scan code (two INKEY$ characters)

inline constexpr KeyCode PlainKey(uint8_t code) {
  return code;
}
inline constexpr KeyCode CommandKey(uint8_t code) {
  return kCommandMarker | code;
}
inline constexpr KeyCode Class80Key(uint8_t code) {
  return kClass80 | code;
}
inline constexpr KeyCode ExtendedKey(uint8_t scan) {
  return kExtendedKey | scan;
}

// Ctrl+C and Ctrl+Break: the break key as the key queue delivers it.
inline constexpr KeyCode kBreakKey = CommandKey(0x03);

inline constexpr bool IsCommandKey(KeyCode key) {
  return (key & 0xFF00) == kCommandMarker;
}
inline constexpr bool IsClass80Key(KeyCode key) {
  return (key & 0xFF00) == kClass80;
}
inline constexpr bool IsExtendedKey(KeyCode key) {
  return (key & 0xFF00) == kExtendedKey;
}
inline constexpr uint8_t KeyByte(KeyCode key) {
  return static_cast<uint8_t>(key);
}

// Editing command codes carried with the command marker.
namespace key {
inline constexpr uint8_t kCursorUp = 0x1E;
inline constexpr uint8_t kCursorDown = 0x1F;
inline constexpr uint8_t kCursorLeft = 0x1D;
inline constexpr uint8_t kCursorRight = 0x1C;
inline constexpr uint8_t kHome = 0x0B;
inline constexpr uint8_t kCtrlHome = 0x0C;
inline constexpr uint8_t kEnd = 0x0E;
inline constexpr uint8_t kCtrlEnd = 0x05;
inline constexpr uint8_t kInsert = 0x12;
inline constexpr uint8_t kDelete = 0x7F;
inline constexpr uint8_t kWordLeft = 0x02;
inline constexpr uint8_t kWordRight = 0x06;
inline constexpr uint8_t kEscape = 0x15;
inline constexpr uint8_t kFunctionKey1 = 0x20;  // class 80h; F10 is 0x29
inline constexpr uint8_t kShiftTab = 0x09;
inline constexpr uint8_t kAltEnd = 0x01;
inline constexpr uint8_t kCtrlPrintScreen = 0x11;
}  // namespace key

// The Esc key: to the line editor the erase-line command 15h, as Ctrl+U is; a program reading
// keys gets its own character 1Bh. The bit above the class bits tells the two apart.
inline constexpr KeyCode kEscapeKey = CommandKey(key::kEscape) | 0x10000;

// Shift-state bits of the BIOS keyboard flags byte (0040:0017).
namespace shift {
inline constexpr uint8_t kRightShift = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kCtrl = 0x04;
inline constexpr uint8_t kAlt = 0x08;
inline constexpr uint8_t kScrollLock = 0x10;
inline constexpr uint8_t kNumLock = 0x20;
inline constexpr uint8_t kCapsLock = 0x40;
inline constexpr uint8_t kInsert = 0x80;
}  // namespace shift

// Trap key numbers of ON KEY(n): F1..F10 are 1..10, then the four cursor keys.
namespace trap_key {
inline constexpr int kCursorUp = 11;
inline constexpr int kCursorLeft = 12;
inline constexpr int kCursorRight = 13;
inline constexpr int kCursorDown = 14;
inline constexpr int kFirstUserKey = 15;
inline constexpr int kLastUserKey = 20;
}  // namespace trap_key

}  // namespace okb
