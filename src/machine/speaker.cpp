// The speaker's change list and its square-wave renderer.
#include "machine/speaker.h"

namespace okb {

namespace {

constexpr uint8_t kGate = 0x01;
constexpr uint8_t kData = 0x02;

}  // namespace

void Speaker::Insert(const Change& change) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Changes nearly always come in order; one stamped earlier than the last goes before it.
  auto at = pending_.end();
  while (at != pending_.begin() && std::prev(at)->sample > change.sample) --at;
  pending_.insert(at, change);
}

void Speaker::SetDivisor(uint32_t divisor, MachineTime at) {
  Insert({SampleAt(at), Kind::kDivisor, divisor == 0 ? 0x10000u : divisor});
}

void Speaker::SetControl(uint8_t control, MachineTime at) {
  Insert({SampleAt(at), Kind::kControl, static_cast<uint32_t>(control & (kGate | kData))});
}

void Speaker::Apply(const Change& change) {
  if (change.kind == Kind::kDivisor) {
    divisor_ = change.value;
    phase_ = 0;
    return;
  }
  // Mode 3 restarts the count when the gate opens.
  if ((change.value & kGate) != 0 && (control_ & kGate) == 0) phase_ = 0;
  control_ = static_cast<uint8_t>(change.value);
}

// Channel 2's output is high for the first half of each period (the larger half of an odd
// count) and stays high while its gate is closed; the speaker follows it only while bit 1 of
// port 61h connects it.
int16_t Speaker::NextLevel() {
  if ((control_ & kData) == 0) return 0;
  if ((control_ & kGate) == 0) return kAmplitude;
  uint64_t period = uint64_t{divisor_} * kSampleRate;
  uint64_t high = uint64_t{(divisor_ + 1) / 2} * kSampleRate;
  int16_t level = phase_ < high ? kAmplitude : static_cast<int16_t>(-kAmplitude);
  phase_ = (phase_ + kTimerHz) % period;
  return level;
}

void Speaker::Render(int16_t* samples, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < count; ++i, ++head_) {
    while (!pending_.empty() && pending_.front().sample <= head_) {
      Apply(pending_.front());
      pending_.pop_front();
    }
    samples[i] = NextLevel();
  }
}

uint64_t Speaker::RenderedSamples() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return head_;
}

void Speaker::SkipTo(uint64_t sample) {
  std::lock_guard<std::mutex> lock(mutex_);
  while (!pending_.empty() && pending_.front().sample <= sample) {
    Apply(pending_.front());
    pending_.pop_front();
  }
  if (sample > head_) head_ = sample;
}

}  // namespace okb
