#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace okb {

static_assert(std::endian::native == std::endian::little,
              "data-area words are stored low byte first, as the host stores them");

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

  // One two-byte copy except at the last offset, where the high byte wraps to offset 0.
  uint16_t Word(uint16_t address) const {
    if (address != 0xFFFF) {
      uint16_t word;
      std::memcpy(&word, base_ + address, 2);
      return word;
    }
    return static_cast<uint16_t>(base_[0xFFFF] | base_[0] << 8);
  }
  void SetWord(uint16_t address, uint16_t value) const {
    if (address != 0xFFFF) {
      std::memcpy(base_ + address, &value, 2);
      return;
    }
    base_[0xFFFF] = static_cast<uint8_t>(value);
    base_[0] = static_cast<uint8_t>(value >> 8);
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
