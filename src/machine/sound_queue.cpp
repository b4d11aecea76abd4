// The note queue and the speaker programming of the PC's tone code.
#include "machine/sound_queue.h"

#include "machine/pc_ports.h"

namespace okb {

namespace {

// Keeps a ring of waiting tones plus the one sounding, and turns each start or silence into
// speaker port writes stamped with the instant it belongs to. StartNow, Append and Service start
// tones through StartTone, the last two by way of TakeNext. Public methods take the mutex; Sound,
// StartTone and TakeNext expect it to be held already.
constexpr int kLowestAudible = 40;
constexpr MachineTime kUnit = 2500000;  // a duration unit is 1/400 s

}  // namespace

SoundQueue::SoundQueue(std::atomic<bool>& eventFlag, PortSpace& ports)
    : eventFlag_(eventFlag), ports_(ports) {}

// Programs channel 2 (mode 3) and opens or closes the speaker gate, as the PC's tone code does.
void SoundQueue::Sound(int frequency, MachineTime at) {
  SystemClock::StampScope stamp(at);
  uint8_t control = ports_.In(SystemControlPort::kControl) & ~0x10;
  if (frequency < kLowestAudible) {
    ports_.Out(SystemControlPort::kControl, control & ~0x03);
    return;
  }
  // Frequencies under 40, zero and negatives included, have returned by now, so neither the cast
  // nor the division can go wrong.
  uint32_t divisor = ProgrammableTimer::kInputHz / static_cast<uint32_t>(frequency);
  // 0xB6 makes the timer expect the low byte first, then the high byte, so the next two writes
  // must keep their order.
  ports_.Out(ProgrammableTimer::kControlPort, 0xB6);
  ports_.Out(0x42, static_cast<uint8_t>(divisor));
  ports_.Out(0x42, static_cast<uint8_t>(divisor >> 8));
  ports_.Out(SystemControlPort::kControl, control | 0x03);
}

void SoundQueue::StartTone(const Tone& tone, MachineTime start) {
  active_ = true;
  // The product is 64-bit: a duration of 400 adds 1,000,000,000 ns, one second.
  toneEnd_ = start + tone.duration * kUnit;
  Sound(tone.frequency, start);
}

// Needs count_ above 0.
void SoundQueue::TakeNext(MachineTime start) {
  Tone tone = queue_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  queuedTime_ -= tone.duration * kUnit;
  fromQueue_ = true;
  StartTone(tone, start);
  if (!tone.note) return;
  --noteCount_;
  // Equality reports the crossing once: with a threshold of 3, going from 3 to 2 notes reports,
  // from 2 to 1 does not.
  if (watching_ && noteCount_ == threshold_ - 1) {
    fellBelow_ = true;
    eventFlag_.store(true, std::memory_order_release);
  }
}

MachineTime SoundQueue::QueueEnd(MachineTime now) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!active_) return now;
  return toneEnd_ + queuedTime_;
}

MachineTime SoundQueue::NextChange(MachineTime never) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return active_ ? toneEnd_ : never;
}

bool SoundQueue::Full() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // 31 waiting tones and one sounding from the queue make it full; a StartNow tone takes no slot.
  return count_ + (active_ && fromQueue_ ? 1 : 0) >= kCapacity;
}

void SoundQueue::StartNow(int frequency, uint16_t duration, MachineTime start) {
  std::lock_guard<std::mutex> lock(mutex_);
  count_ = 0;
  noteCount_ = 0;
  queuedTime_ = 0;
  fromQueue_ = false;
  StartTone(Tone{duration, static_cast<uint16_t>(frequency), false}, start);
}

bool SoundQueue::Append(int frequency, uint16_t duration, bool marker, MachineTime now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Full() would lock the mutex again, so its test is repeated here.
  if (count_ + (active_ && fromQueue_ ? 1 : 0) >= kCapacity) return false;
  Tone tone{duration, static_cast<uint16_t>(frequency), marker && frequency != 0};
  queue_[(head_ + count_) % kCapacity] = tone;
  ++count_;
  queuedTime_ += duration * kUnit;
  if (tone.note) ++noteCount_;
  if (!active_) TakeNext(now);
  return true;
}

void SoundQueue::Stop(MachineTime now) {
  std::lock_guard<std::mutex> lock(mutex_);
  count_ = 0;
  noteCount_ = 0;
  queuedTime_ = 0;
  active_ = false;
  fromQueue_ = false;
  Sound(0, now);
}

void SoundQueue::Service(MachineTime now) {
  std::lock_guard<std::mutex> lock(mutex_);
  while (active_ && toneEnd_ <= now) {
    if (count_ > 0) {
      // Starting at toneEnd_, not `now`, lets a late call catch up without gaps: 10 ms tones still
      // start 10 ms apart.
      TakeNext(toneEnd_);
      continue;
    }
    active_ = false;
    fromQueue_ = false;
    Sound(0, toneEnd_);
  }
}

int SoundQueue::State(uint8_t operation, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  switch (operation) {
    case music_state::kCount:
      return noteCount_;
    case music_state::kWatch:
      watching_ = true;
      threshold_ = value;
      return 0;
    case music_state::kUnwatch:
      watching_ = false;
      fellBelow_ = false;
      return 0;
    // Polling clears the report, so one crossing is answered once.
    case music_state::kPoll: {
      bool fell = fellBelow_;
      fellBelow_ = false;
      return fell ? 1 : 0;
    }
  }
  return 0;
}

}  // namespace okb
