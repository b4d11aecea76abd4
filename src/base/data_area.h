// The interpreter's 64 KiB data area and the one way to address it: 16-bit offsets that wrap,
// word access low byte first, and bulk operations that never reach outside the area.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace okb {

static_assert(std::endian::native == std::endian::little,
              "data-area words are stored low byte first, as the host stores them");

// An address `delta` bytes from `address`, wrapping at 64 KiB as segment offsets do.
constexpr uint16_t Offset(uint16_t address, int delta) {
  return static_cast<uint16_t>(address + delta);
}

// The interpreter's one data area: 64 KiB addressed by 16-bit offsets. It is a window on the
// emulated PC's memory (the interpreter's data segment), so PEEK and machine code see the same
// bytes. Words are stored low byte first; offsets wrap at 64 KiB as segment offsets do.
//
// Every operation is bounded by its types: an address is 16 bits and so is a length, and a
// range that runs past the top either wraps to offset 0 (moves, fills, copies, as the 8086's
// string instructions do within a segment) or is cut at the top (Span, for host I/O). Whatever
// the words of the data area say, no host access leaves the area.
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
    if (address != 0xFFFF) [[likely]] {
      uint16_t word;
      std::memcpy(&word, base_ + address, 2);
      return word;
    }
    return static_cast<uint16_t>(base_[0xFFFF] | base_[0] << 8);
  }
  void SetWord(uint16_t address, uint16_t value) const {
    if (address != 0xFFFF) [[likely]] {
      std::memcpy(base_ + address, &value, 2);
      return;
    }
    base_[0xFFFF] = static_cast<uint8_t>(value);
    base_[0] = static_cast<uint8_t>(value >> 8);
  }

  // Pointer to one byte, for the few fixed variables read as host values (a constant's bytes,
  // the accumulator): callers read at most 8 bytes from a fixed address below 0x0B20.
  uint8_t* At(uint16_t address) const { return base_ + address; }

  // The bytes from `address` on, `length` of them or up to the top of the area if fewer are
  // left there: the form host I/O and scans over program text take.
  std::span<uint8_t> Span(uint16_t address, uint32_t length) const {
    uint32_t room = kSize - address;
    return {base_ + address, length < room ? length : room};
  }
  // The length of the NUL-ended text at `address`, not counting the NUL; text without a NUL
  // before the top of the area ends there.
  uint16_t TextLength(uint16_t address) const {
    std::span<uint8_t> rest = Span(address, kSize);
    const void* nul = std::memchr(rest.data(), 0, rest.size());
    return static_cast<uint16_t>(nul ? static_cast<const uint8_t*>(nul) - rest.data()
                                     : rest.size());
  }

  // Copies with memmove semantics, as the region moves of the line store and CLEAR need.
  void Move(uint16_t destination, uint16_t source, uint16_t count) const {
    if (uint32_t{destination} + count <= kSize && uint32_t{source} + count <= kSize) [[likely]] {
      std::memmove(base_ + destination, base_ + source, count);
      return;
    }
    MoveWrapping(destination, source, count);
  }
  void Fill(uint16_t address, uint8_t value, uint16_t count) const {
    uint32_t first = kSize - address < count ? kSize - address : count;
    std::memset(base_ + address, value, first);
    std::memset(base_, value, count - first);
  }
  // Copies between the area and host memory.
  void CopyIn(uint16_t address, const void* from, uint16_t count) const {
    uint32_t first = kSize - address < count ? kSize - address : count;
    std::memcpy(base_ + address, from, first);
    std::memcpy(base_, static_cast<const uint8_t*>(from) + first, count - first);
  }
  void CopyOut(void* to, uint16_t address, uint16_t count) const {
    uint32_t first = kSize - address < count ? kSize - address : count;
    std::memcpy(to, base_ + address, first);
    std::memcpy(static_cast<uint8_t*>(to) + first, base_, count - first);
  }

 private:
  // A move whose source or destination runs past the top: byte by byte in the direction that
  // keeps an overlap intact, each address wrapping.
  void MoveWrapping(uint16_t destination, uint16_t source, uint16_t count) const {
    uint16_t distance = static_cast<uint16_t>(destination - source);
    if (distance == 0) return;
    if (distance >= count) {
      for (uint16_t i = 0; i < count; ++i) {
        base_[static_cast<uint16_t>(destination + i)] = base_[static_cast<uint16_t>(source + i)];
      }
      return;
    }
    for (uint16_t i = count; i-- > 0;) {
      base_[static_cast<uint16_t>(destination + i)] = base_[static_cast<uint16_t>(source + i)];
    }
  }

  uint8_t* base_ = nullptr;
};

}  // namespace okb
