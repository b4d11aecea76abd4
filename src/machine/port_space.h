// The I/O port space.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace okb {

// One piece of hardware behind a range of I/O ports.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t In(uint16_t port) = 0;
  virtual void Out(uint16_t port, uint8_t value) = 0;
};

// The PC's I/O port space (INP, OUT, WAIT and the machine's own devices). Devices own port
// ranges; a port no device answers reads FFh and ignores writes, as an empty bus does. Sound,
// graphics adapters, serial ports and printers attach their own devices here.
class PortSpace {
 public:
  void Attach(uint16_t first, uint16_t last, std::unique_ptr<PortDevice> device);
  // The device answering `port`, or nullptr.
  PortDevice* DeviceAt(uint16_t port) const;
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);

 private:
  struct Range {
    uint16_t first;
    uint16_t last;
    std::unique_ptr<PortDevice> device;
  };
  // Devices are reached from the interpreter and from the machine's timer thread.
  std::recursive_mutex mutex_;
  std::vector<Range> ranges_;
};

}  // namespace okb
