// The PC's I/O hardware behind its ports.
#pragma once

#include <atomic>
#include <cstdint>

#include "machine/port_space.h"
#include "machine/speaker.h"
#include "machine/system_clock.h"

namespace okb {

// The 8253 programmable interval timer at ports 40h-43h. Its channels count down at
// 1,193,182 Hz in the machine's time, so programs that read the counter see it move; channel 2
// is the speaker's tone generator.
class ProgrammableTimer : public PortDevice {
 public:
  static constexpr uint32_t kInputHz = Speaker::kTimerHz;
  static constexpr uint16_t kFirstPort = 0x40;
  static constexpr uint16_t kControlPort = 0x43;
  static constexpr int kSpeakerChannel = 2;

  ProgrammableTimer(const SystemClock& clock, Speaker& speaker);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  // The reload value of a channel (0 counts as 65536).
  uint32_t Divisor(int channel) const;

 private:
  struct Channel {
    uint16_t reload = 0;
    uint8_t access = 3;  // 1 low byte, 2 high byte, 3 low then high
    uint8_t mode = 3;
    bool writeHigh = false;
    bool readHigh = false;
    bool latched = false;
    uint16_t latch = 0;
    MachineTime loaded = 0;
  };
  uint16_t CurrentCount(const Channel& channel) const;
  const SystemClock& clock_;
  Speaker& speaker_;
  Channel channels_[3];
};

// Port 61h (speaker gate and data, bits 0 and 1, kept as written; bit 4 toggles on each read
// as the refresh signal does) and port 62h (system-board switches).
class SystemControlPort : public PortDevice {
 public:
  static constexpr uint16_t kControl = 0x61;
  static constexpr uint16_t kSwitches = 0x62;
  static constexpr uint8_t kSpeakerGate = 0x01;
  static constexpr uint8_t kSpeakerData = 0x02;
  // Colour display, no 8087, memory fully populated.
  static constexpr uint8_t kSwitchSettings = 0x0D;

  SystemControlPort(const SystemClock& clock, Speaker& speaker)
      : clock_(clock), speaker_(speaker) {}
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  // Read by front ends from their own thread.
  bool SpeakerOn() const { return (control_.load() & (kSpeakerGate | kSpeakerData)) == 3; }

 private:
  const SystemClock& clock_;
  Speaker& speaker_;
  std::atomic<uint8_t> control_{0x30};
  bool refresh_ = false;
};

// The colour display status port 3DAh: the retrace bits (0 and 3) change on every read, so
// programs that wait for a retrace never wait long.
class DisplayStatusPort : public PortDevice {
 public:
  static constexpr uint16_t kPort = 0x3DA;
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override {}

 private:
  bool retrace_ = false;
};

// Attaches the devices every PC has; the timer and port 61h drive `speaker` in `clock`'s time.
void AttachStandardPorts(PortSpace& ports, const SystemClock& clock, Speaker& speaker);

}  // namespace okb
