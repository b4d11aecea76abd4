#pragma once

#include <cstdint>

namespace okb {

// A key as the machine layer delivers it. The low byte is the code; the class bits above it say
// how the console input treats it.
using KeyCode = int32_t;

inline constexpr KeyCode kNoKey = -1;
inline constexpr KeyCode kCommandMarker = 0x100;   // editing command for the screen writer
inline constexpr KeyCode kClass80 = 0x8000;        // function key (20h-29h) or Alt+letter
inline constexpr KeyCode kExtendedKey = 0xFE00;    // FEh then a scan code (two INKEY$ characters)

inline constexpr KeyCode PlainKey(uint8_t code) { return code; }
inline constexpr KeyCode CommandKey(uint8_t code) { return kCommandMarker | code; }
inline constexpr KeyCode Class80Key(uint8_t code) { return kClass80 | code; }
inline constexpr KeyCode ExtendedKey(uint8_t scan) { return kExtendedKey | scan; }

inline constexpr bool IsCommandKey(KeyCode key) { return (key & 0xFF00) == kCommandMarker; }
inline constexpr bool IsClass80Key(KeyCode key) { return (key & 0xFF00) == kClass80; }
inline constexpr bool IsExtendedKey(KeyCode key) { return (key & 0xFF00) == kExtendedKey; }
inline constexpr uint8_t KeyByte(KeyCode key) { return static_cast<uint8_t>(key); }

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
}  // namespace key

}  // namespace okb
