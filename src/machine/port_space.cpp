// The I/O port space: each range of ports answered by its piece of hardware.
#include "machine/port_space.h"

namespace okb {

// Keeps the list of port ranges and passes each read or write to the device that covers the port.
// The lock is held through the device's own handler, and being recursive it lets that handler use
// the port space again.
void PortSpace::Attach(uint16_t first, uint16_t last, std::unique_ptr<PortDevice> device) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ranges_.push_back(Range{first, last, std::move(device)});
}

PortDevice* PortSpace::DeviceAt(uint16_t port) const {
  // Both ends of a range are inclusive, and where ranges overlap the one attached first answers.
  for (const Range& range : ranges_) {
    if (port >= range.first && port <= range.last) return range.device.get();
  }
  return nullptr;
}

uint8_t PortSpace::In(uint16_t port) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  PortDevice* device = DeviceAt(port);
  return device != nullptr ? device->In(port) : 0xFF;
}

void PortSpace::Out(uint16_t port, uint8_t value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (PortDevice* device = DeviceAt(port)) device->Out(port, value);
}

}  // namespace okb
