// The PC speaker: what timer channel 2 and the gate bits of port 61h make of it, kept with the
// machine time of every change and rendered as a 48 kHz square wave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "machine/system_clock.h"

namespace okb {

class Speaker {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int16_t kAmplitude = 8000;
  static constexpr uint32_t kTimerHz = 1193182;

  // The sample a machine time falls in, and the machine time a sample starts at.
  static uint64_t SampleAt(MachineTime time) {
    return time / 125000 * 6 + time % 125000 * 6 / 125000;
  }
  static MachineTime TimeOfSample(uint64_t sample) {
    return sample / 6 * 125000 + (sample % 6 * 125000 + 5) / 6;
  }

  // Channel 2 was loaded with `divisor` (0 counts as 65536): its square wave restarts.
  void SetDivisor(uint32_t divisor, MachineTime at);
  // Port 61h was written: bit 0 gates channel 2, bit 1 connects the speaker.
  void SetControl(uint8_t control, MachineTime at);

  // The next `count` samples from where the last call stopped. A change stamped before that
  // point (it arrived late) takes effect at once.
  void Render(int16_t* samples, size_t count);
  uint64_t RenderedSamples() const;
  // Moves the render position on without producing samples (a device opened late).
  void SkipTo(uint64_t sample);

 private:
  enum class Kind : uint8_t { kDivisor, kControl };
  struct Change {
    uint64_t sample;
    Kind kind;
    uint32_t value;
  };
  void Insert(const Change& change);
  void Apply(const Change& change);
  int16_t NextLevel();

  mutable std::mutex mutex_;
  std::deque<Change> pending_;
  uint64_t head_ = 0;
  // The state at the render position.
  uint32_t divisor_ = 0x10000;
  uint8_t control_ = 0;
  // Position in the square wave's period, in timer counts times the sample rate.
  uint64_t phase_ = 0;
};

}  // namespace okb
