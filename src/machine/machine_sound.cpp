// The machine's clock, timer trap, note queue, speaker and audio output.
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "machine/machine.h"
#include "machine/pc_ports.h"

namespace okb {

namespace {

constexpr MachineTime kNever = std::numeric_limits<MachineTime>::max();
// Waits for sound check the break key this often.
constexpr MachineTime kWaitSlice = 20 * kNanosecondsPerMillisecond;
// Real time: the queue may be moved on this late (the tick's period and more), so a file
// output writes only what lies further back.
constexpr MachineTime kSettleDelay = 250 * kNanosecondsPerMillisecond;
// A device that has fallen this far behind the clock skips ahead.
constexpr uint64_t kLargestLag = Speaker::kSampleRate / 5;
constexpr int kDevicePollMs = 5;
// How far ahead of a real-time device virtual time stays (more than a device buffer).
constexpr uint64_t kDeviceLead = Speaker::kSampleRate / 10;

}  // namespace

void Machine::SetClockMode(SystemClock::Mode mode) {
  clock_.SetMode(mode);
  virtualClock_ = mode == SystemClock::Mode::kVirtual;
  RefreshDeadline();
}

void Machine::SetAudioOutput(std::unique_ptr<AudioOutput> output) {
  audio_ = std::move(output);
  audioTried_ = false;
  audioOpen_ = false;
  if (audio_ && !audio_->OpensAtFirstSound()) OpenAudioAtFirstSound();
}

void Machine::OpenAudioAtFirstSound() {
  if (audioTried_ || !audio_) return;
  audioTried_ = true;
  if (!audio_->Open(*this)) {
    audio_.reset();
    return;
  }
  audioOpen_ = true;
}

void Machine::RenderAudio(int16_t* samples, size_t count) {
  uint64_t head = speaker_.RenderedSamples();
  if (!virtualClock_) {
    uint64_t now = Speaker::SampleAt(clock_.Now());
    if (now > head + kLargestLag) speaker_.SkipTo(head = now);
  }
  sound_.Service(Speaker::TimeOfSample(head + count));
  speaker_.Render(samples, count);
}

void Machine::ServiceClock(MachineTime now) {
  if (clock_.Service(now)) RaiseEventFlag();
  sound_.Service(now);
  if (!audio_) return;
  if (virtualClock_) {
    audio_->Settle(Speaker::SampleAt(now));
  } else if (now > kSettleDelay) {
    audio_->Settle(Speaker::SampleAt(now - kSettleDelay));
  }
}

void Machine::RefreshDeadline() {
  if (virtualClock_) nextDeadline_ = std::min(sound_.NextChange(kNever), clock_.NextDeadline());
}

// Virtual time: everything due on the way (the end of a tone, an ON TIMER interval) happens
// at its own instant.
void Machine::AdvanceVirtualClock(MachineTime by) {
  MachineTime target = clock_.Now() + by;
  while (nextDeadline_ <= target) {
    clock_.AdvanceTo(nextDeadline_);
    ServiceClock(nextDeadline_);
    MachineTime previous = nextDeadline_;
    RefreshDeadline();
    if (nextDeadline_ <= previous) break;
  }
  clock_.AdvanceTo(target);
}

bool Machine::WaitForTime(MachineTime time) {
  if (virtualClock_) {
    AdvanceVirtualClock(time > clock_.Now() ? time - clock_.Now() : 0);
    // A device that plays the sound is given time to catch up with it, but not quite: it
    // stays a little behind, so that what comes next is stamped ahead of what it has taken.
    if (audioOpen_ && audio_->PlaysInRealTime()) {
      uint64_t sample = Speaker::SampleAt(time);
      sample = sample > kDeviceLead ? sample - kDeviceLead : 0;
      while (speaker_.RenderedSamples() < sample && !keyboard_.BreakPending()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kDevicePollMs));
      }
    }
    return !keyboard_.BreakPending();
  }
  for (MachineTime now = clock_.Now(); now < time; now = clock_.Now()) {
    if (keyboard_.BreakPending()) return false;
    MachineTime slice = std::min(time - now, kWaitSlice);
    keyboard_.Wait(
        static_cast<int>((slice + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond));
    sound_.Service(clock_.Now());
  }
  return !keyboard_.BreakPending();
}

bool Machine::MachTimerTrap(uint8_t operation, uint32_t intervalSeconds) {
  bool result = true;
  switch (operation) {
    case timer_trap::kSetInterval:
      clock_.SetInterval(intervalSeconds);
      break;
    case timer_trap::kArm:
      clock_.Arm(clock_.Now());
      break;
    case timer_trap::kPoll:
      clock_.Service(clock_.Now());
      result = clock_.TakeElapsed();
      break;
    case timer_trap::kDisarm:
      clock_.Disarm();
      break;
    default:
      result = false;
      break;
  }
  RefreshDeadline();
  return result;
}

// A foreground tone waits until everything before it has sounded (background notes queued
// earlier included), then starts at the instant the last one ended; a background tone waits
// for room in the queue. The break key ends a wait early: the statement loop then stops the
// program and the sound.
bool Machine::MachSound(int mode, int frequency, uint16_t duration, bool marker) {
  if (mode < 0) {
    sound_.Stop(clock_.Now());
    RefreshDeadline();
    return true;
  }
  OpenAudioAtFirstSound();
  if (mode == 0) {
    MachineTime now = clock_.Now();
    MachineTime end = sound_.QueueEnd(now);
    if (end > now && !WaitForTime(end)) return true;
    MachineTime start = std::max(end, now);
    sound_.Service(start);
    sound_.StartNow(frequency, duration, start);
  } else {
    for (;;) {
      sound_.Service(clock_.Now());
      if (sound_.Append(frequency, duration, marker, clock_.Now())) break;
      if (!WaitForTime(sound_.NextChange(clock_.Now()))) return true;
    }
  }
  RefreshDeadline();
  return true;
}

void Machine::FinishSound() {
  WaitForTime(sound_.QueueEnd(clock_.Now()));
}

int Machine::MachMusicState(uint8_t operation, int value) {
  sound_.Service(clock_.Now());
  return sound_.State(operation, value);
}

bool Machine::SpeakerOn() const {
  auto* control =
      static_cast<const SystemControlPort*>(ports_.DeviceAt(SystemControlPort::kControl));
  return control != nullptr && control->SpeakerOn();
}

void Machine::MachPortOut(uint16_t port, uint8_t value) {
  if (port == SystemControlPort::kControl && (value & SystemControlPort::kSpeakerData) != 0) {
    OpenAudioAtFirstSound();
  }
  ports_.Out(port, value);
}

}  // namespace okb
