// Timer trap, sound and light pen.
#include <chrono>

#include "machine/machine.h"
#include "machine/pc_ports.h"

namespace okb {

namespace {

constexpr int kWaitSliceMs = 20;

}  // namespace

bool Machine::MachTimerTrap(uint8_t operation, uint32_t intervalSeconds) {
  switch (operation) {
    case timer_trap::kSetInterval:
      clock_.SetInterval(intervalSeconds);
      return true;
    case timer_trap::kArm:
      clock_.Arm(std::chrono::steady_clock::now());
      return true;
    case timer_trap::kPoll:
      clock_.Service(std::chrono::steady_clock::now());
      return clock_.TakeElapsed();
    case timer_trap::kDisarm:
      clock_.Disarm();
      return true;
  }
  return false;
}

// Foreground tones wait for the one sounding to end, background tones for room in the queue;
// a break key ends the wait early (the statement loop then stops the program and the sound).
bool Machine::MachSound(int mode, int frequency, uint16_t duration, bool marker) {
  if (mode < 0) {
    sound_.Stop();
    return true;
  }
  using Clock = std::chrono::steady_clock;
  auto breakPressed = [this] { return keyboard_.BreakPending(); };
  if (mode == 0) {
    for (auto now = Clock::now(); sound_.CurrentToneEnd() > now && !breakPressed();
         now = Clock::now()) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(sound_.CurrentToneEnd() - now);
      keyboard_.Wait(static_cast<int>(std::min<int64_t>(left.count() + 1, kWaitSliceMs)));
    }
    sound_.StartNow(frequency, duration, Clock::now());
    return true;
  }
  while (!sound_.Append(frequency, duration, marker, Clock::now())) {
    if (breakPressed()) return true;
    keyboard_.Wait(kWaitSliceMs);
    sound_.Service(Clock::now());
  }
  return true;
}

bool Machine::SpeakerOn() const {
  auto* control =
      static_cast<const SystemControlPort*>(ports_.DeviceAt(SystemControlPort::kControl));
  return control != nullptr && control->SpeakerOn();
}

int Machine::MachMusicState(uint8_t operation, int value) {
  sound_.Service(std::chrono::steady_clock::now());
  return sound_.State(operation, value);
}

int Machine::MachPenRead(int function) const {
  if (function == 0) return -1;
  return function >= 6 ? 1 : 0;
}

}  // namespace okb
