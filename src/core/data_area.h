#pragma once

#include <cstdint>
#include <cstring>

namespace okb {

// The interpreter's one data area: 64 KiB addressed by 16-bit offsets. It is a window on the
// emulated PC's memory (the interpreter's data segment), so PEEK and machine code see the same
// bytes. Words are stored low byte first; offsets wrap at 64 KiB as segment offsets do.
class DataArea {
 public:
  static constexpr uint32_t kSize = 0x10000;

  DataArea() = default;
  explicit DataArea(uint8_t* base) : base_(base) {}

  uint8_t* base() const { return base_; }

  uint8_t& operator[](uint16_t address) const { return base_[address]; }
  uint8_t Byte(uint16_t address) const { return base_[address]; }
  void SetByte(uint16_t address, uint8_t value) const { base_[address] = value; }

  uint16_t Word(uint16_t address) const {
    return static_cast<uint16_t>(base_[address] | base_[static_cast<uint16_t>(address + 1)] << 8);
  }
  void SetWord(uint16_t address, uint16_t value) const {
    base_[address] = static_cast<uint8_t>(value);
    base_[static_cast<uint16_t>(address + 1)] = static_cast<uint8_t>(value >> 8);
  }

  // Raw pointer for bulk work; the caller keeps address + length within the area.
  uint8_t* At(uint16_t address) const { return base_ + address; }

  // Copies with memmove semantics, as the region moves of the line store and CLEAR need.
  void Move(uint16_t destination, uint16_t source, uint32_t count) const {
    std::memmove(base_ + destination, base_ + source, count);
  }
  void Fill(uint16_t address, uint8_t value, uint32_t count) const {
    std::memset(base_ + address, value, count);
  }

 private:
  uint8_t* base_ = nullptr;
};

}  // namespace okb
