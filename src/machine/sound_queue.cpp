// The speaker's tone queue: notes played in the foreground or background.
#include "machine/sound_queue.h"

#include "machine/pc_ports.h"

namespace okb {

namespace {

constexpr int kLowestAudible = 40;

std::chrono::microseconds Units(uint16_t duration) {
  return std::chrono::microseconds(duration * 2500);
}

}  // namespace

SoundQueue::SoundQueue(std::atomic<bool>& eventFlag, PortSpace& ports)
    : eventFlag_(eventFlag), ports_(ports) {}

// Programs channel 2 and opens or closes the speaker gate, as the PC's tone code does.
void SoundQueue::Sound(int frequency) {
  uint8_t control = ports_.In(SystemControlPort::kControl);
  if (frequency < kLowestAudible) {
    ports_.Out(SystemControlPort::kControl, control & ~0x03);
    return;
  }
  uint32_t divisor = ProgrammableTimer::kInputHz / static_cast<uint32_t>(frequency);
  ports_.Out(ProgrammableTimer::kControlPort, 0xB6);
  ports_.Out(0x42, static_cast<uint8_t>(divisor));
  ports_.Out(0x42, static_cast<uint8_t>(divisor >> 8));
  ports_.Out(SystemControlPort::kControl, control | 0x03);
}

void SoundQueue::StartTone(const Tone& tone, TimePoint start) {
  toneEnd_ = start + Units(tone.duration);
  Sound(tone.frequency);
}

SoundQueue::TimePoint SoundQueue::CurrentToneEnd() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return toneEnd_;
}

bool SoundQueue::Full() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_ == kCapacity;
}

void SoundQueue::StartNow(int frequency, uint16_t duration, TimePoint now) {
  std::lock_guard<std::mutex> lock(mutex_);
  count_ = 0;
  soundingCount_ = 0;
  StartTone(Tone{duration, static_cast<uint16_t>(frequency), frequency != 0}, now);
}

bool SoundQueue::Append(int frequency, uint16_t duration, bool marker, TimePoint now) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (count_ == kCapacity) return false;
  Tone tone{duration, static_cast<uint16_t>(frequency), frequency != 0};
  if (count_ == 0 && toneEnd_ <= now) {
    StartTone(tone, now);
    return true;
  }
  queue_[(head_ + count_) % kCapacity] = tone;
  ++count_;
  if (tone.sounding) ++soundingCount_;
  return true;
}

void SoundQueue::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  count_ = 0;
  soundingCount_ = 0;
  toneEnd_ = TimePoint{};
  Sound(0);
}

void SoundQueue::Service(TimePoint now) {
  std::lock_guard<std::mutex> lock(mutex_);
  while (toneEnd_ <= now && count_ > 0) {
    Tone tone = queue_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    TimePoint start = toneEnd_ == TimePoint{} ? now : toneEnd_;
    StartTone(tone, start);
    if (!tone.sounding) continue;
    --soundingCount_;
    if (watching_ && soundingCount_ < threshold_) {
      fellBelow_ = true;
      eventFlag_.store(true, std::memory_order_release);
    }
  }
  if (toneEnd_ <= now && count_ == 0 && toneEnd_ != TimePoint{}) {
    toneEnd_ = TimePoint{};
    Sound(0);
  }
}

int SoundQueue::State(uint8_t operation, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  switch (operation) {
    case music_state::kCount:
      return soundingCount_;
    case music_state::kWatch:
      watching_ = true;
      threshold_ = value;
      return 0;
    case music_state::kUnwatch:
      watching_ = false;
      fellBelow_ = false;
      return 0;
    case music_state::kPoll: {
      bool fell = fellBelow_;
      fellBelow_ = false;
      return fell ? 1 : 0;
    }
  }
  return 0;
}

}  // namespace okb
