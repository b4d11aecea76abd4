// The enhanced graphics adapter's planar video memory and the registers through which the
// processor reaches it at A000h: sequencer map mask, graphics controller (set/reset, logical
// function and rotation, read map, read and write modes, colour compare, bit mask) and latches.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "machine/port_space.h"

namespace okb {

class EgaAdapter {
 public:
  static constexpr int kPlanes = 4;
  static constexpr uint32_t kPlaneSize = 0x10000;
  static constexpr uint32_t kWindowStart = 0xA0000;
  static constexpr uint16_t kSequencerIndex = 0x3C4;
  static constexpr uint16_t kSequencerData = 0x3C5;
  static constexpr uint16_t kGraphicsIndex = 0x3CE;
  static constexpr uint16_t kGraphicsData = 0x3CF;

  EgaAdapter();

  uint8_t* plane(int index) { return planes_.get() + index * kPlaneSize; }
  const uint8_t* plane(int index) const { return planes_.get() + index * kPlaneSize; }

  // A processor read or write of the window at A000h (offset 0..FFFFh), through the registers.
  uint8_t Read(uint16_t offset);
  void Write(uint16_t offset, uint8_t value);

  // The register ports 3C4h/3C5h and 3CEh/3CFh.
  uint8_t PortIn(uint16_t port) const;
  void PortOut(uint16_t port, uint8_t value);

  // The registers as a mode set leaves them: all planes written, plane 0 read, write mode 0.
  void ResetRegisters();
  void ClearPlanes();

 private:
  uint8_t ApplyFunction(uint8_t value, uint8_t latch) const;

  std::unique_ptr<uint8_t[]> planes_;
  uint8_t latches_[kPlanes] = {};
  uint8_t sequencerIndex_ = 0;
  uint8_t mapMask_ = 0x0F;
  uint8_t graphicsIndex_ = 0;
  uint8_t graphics_[9] = {};
};

// The adapter's register ports in the machine's port space.
class EgaPorts : public PortDevice {
 public:
  explicit EgaPorts(EgaAdapter& adapter) : adapter_(adapter) {}
  uint8_t In(uint16_t port) override { return adapter_.PortIn(port); }
  void Out(uint16_t port, uint8_t value) override { adapter_.PortOut(port, value); }

 private:
  EgaAdapter& adapter_;
};

// The attribute controller at 3C0h: writes alternate between an index and a value (reading the
// status port 3DAh starts again with an index); registers 0-15 are the palette.
class AttributeControllerPort : public PortDevice {
 public:
  static constexpr uint16_t kPort = 0x3C0;
  using PaletteWrite = std::function<void(int index, uint8_t value)>;

  explicit AttributeControllerPort(PaletteWrite write) : write_(std::move(write)) {}
  uint8_t In(uint16_t port) override { return index_; }
  void Out(uint16_t port, uint8_t value) override;
  void ExpectIndex() { valueNext_ = false; }

 private:
  PaletteWrite write_;
  uint8_t index_ = 0;
  bool valueNext_ = false;
};

}  // namespace okb
