// The PC's I/O hardware: the 8253 interval timer, the system control port (speaker gate) and
// the display status port.
#include "machine/pc_ports.h"

#include <memory>

namespace okb {

// Emulates the interval timer, the speaker control port and the display status port as devices for
// the port space. Timer counts are not stepped but worked out on demand from the time since a
// channel was last loaded. Completed reload writes to channel 2 and writes to port 61h go on to
// the speaker with a time stamp. The timer and the control port hold references to the clock and
// the speaker, which must outlive them.
ProgrammableTimer::ProgrammableTimer(const SystemClock& clock, Speaker& speaker)
    : clock_(clock), speaker_(speaker) {
  MachineTime now = clock.Now();
  for (Channel& channel : channels_) channel.loaded = now;
}

uint32_t ProgrammableTimer::Divisor(int channel) const {
  uint16_t reload = channels_[channel].reload;
  return reload == 0 ? 0x10000u : reload;
}

uint16_t ProgrammableTimer::CurrentCount(const Channel& channel) const {
  MachineTime elapsed = clock_.Now() - channel.loaded;
  // Whole microseconds and the remaining nanoseconds are scaled apart, because multiplying the
  // full nanosecond time by the input rate would overflow 64 bits within hours.
  uint64_t counts = elapsed / 1000 * kInputHz / 1000000 + elapsed % 1000 * kInputHz / 1000000000;
  uint32_t period = channel.reload == 0 ? 0x10000u : channel.reload;
  // With a reload of 1000, 1 ms gives 1193 counts and reads 1000 - 193 = 807. A fresh reload of 0
  // gives 65536, which the cast turns into 0.
  return static_cast<uint16_t>(period - counts % period);
}

uint8_t ProgrammableTimer::In(uint16_t port) {
  if (port == kControlPort) return 0xFF;
  Channel& channel = channels_[port - kFirstPort];
  uint16_t count = channel.latched ? channel.latch : CurrentCount(channel);
  uint8_t result;
  if (channel.access == 1) {
    result = static_cast<uint8_t>(count);
  } else if (channel.access == 2) {
    result = static_cast<uint8_t>(count >> 8);
  } else {
    result = channel.readHigh ? static_cast<uint8_t>(count >> 8) : static_cast<uint8_t>(count);
    channel.readHigh = !channel.readHigh;
  }
  // In low-then-high access the latch must last for both bytes, so it is released only after the
  // high one.
  if (channel.access != 3 || !channel.readHigh) channel.latched = false;
  return result;
}

void ProgrammableTimer::Out(uint16_t port, uint8_t value) {
  if (port == kControlPort) {
    int select = value >> 6;
    if (select == 3) return;  // read-back is not part of the 8253
    Channel& channel = channels_[select];
    uint8_t access = (value >> 4) & 3;
    if (access == 0) {
      // Freezing the count lets a program read both halves from one instant; unlatched, each byte
      // read computes the count anew.
      channel.latch = CurrentCount(channel);
      channel.latched = true;
      return;
    }
    // For example, 0xB6 selects channel 2, access 3 and mode 3. Clearing both flags makes the next
    // byte in either direction the low one.
    channel.access = access;
    channel.mode = (value >> 1) & 7;
    channel.writeHigh = false;
    channel.readHigh = false;
    return;
  }
  Channel& channel = channels_[port - kFirstPort];
  if (channel.access == 1) {
    channel.reload = static_cast<uint16_t>((channel.reload & 0xFF00) | value);
  } else if (channel.access == 2) {
    channel.reload = static_cast<uint16_t>((channel.reload & 0x00FF) | value << 8);
  } else if (!channel.writeHigh) {
    channel.reload = static_cast<uint16_t>((channel.reload & 0xFF00) | value);
    channel.writeHigh = true;
    // The first of two bytes neither restarts the count nor reaches the speaker; both wait for the
    // high byte.
    return;
  } else {
    channel.reload = static_cast<uint16_t>((channel.reload & 0x00FF) | value << 8);
    channel.writeHigh = false;
  }
  channel.loaded = clock_.StampTime();
  if (&channel == &channels_[kSpeakerChannel]) speaker_.SetDivisor(channel.reload, channel.loaded);
}

uint8_t SystemControlPort::In(uint16_t port) {
  if (port == kSwitches) return kSwitchSettings;
  refresh_ = !refresh_;
  return static_cast<uint8_t>((control_.load() & ~0x10) | (refresh_ ? 0x10 : 0));
}

void SystemControlPort::Out(uint16_t port, uint8_t value) {
  if (port != kControl) return;
  control_ = value;
  speaker_.SetControl(value, clock_.StampTime());
}

uint8_t DisplayStatusPort::In(uint16_t port) {
  retrace_ = !retrace_;
  return retrace_ ? 0x09 : 0x00;
}

void AttachStandardPorts(PortSpace& ports, const SystemClock& clock, Speaker& speaker) {
  ports.Attach(ProgrammableTimer::kFirstPort, ProgrammableTimer::kControlPort,
               std::make_unique<ProgrammableTimer>(clock, speaker));
  ports.Attach(SystemControlPort::kControl, SystemControlPort::kSwitches,
               std::make_unique<SystemControlPort>(clock, speaker));
  ports.Attach(DisplayStatusPort::kPort, DisplayStatusPort::kPort,
               std::make_unique<DisplayStatusPort>());
}

}  // namespace okb
