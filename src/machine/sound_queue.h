// The background note queue of 32 tones and the tone now sounding, played on the speaker ports.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/machine_layer.h"
#include "machine/port_space.h"
#include "machine/system_clock.h"

namespace okb {

// Each tone starts at the instant the one before it ended, whoever moves the queue on and
// however late (the machine's tick, the audio device, the interpreter waiting): the speaker
// ports are written stamped with that instant, so the sound is exact to the sample. Notes
// (tones with the marker set and a frequency) are counted while they wait; taking one out of
// the queue may report the count falling below the PLAY ON threshold.
class SoundQueue {
 public:
  // Tones the queue holds, the one sounding from it included.
  static constexpr int kCapacity = 32;

  SoundQueue(std::atomic<bool>& eventFlag, PortSpace& ports);

  // When everything started or queued has finished sounding; `now` when nothing is left.
  MachineTime QueueEnd(MachineTime now) const;
  // When the queue next moves on (the end of the tone sounding); `never` while idle.
  MachineTime NextChange(MachineTime never) const;
  bool Full() const;
  // Foreground: drops what waits and starts the tone at `start`.
  void StartNow(int frequency, uint16_t duration, MachineTime start);
  // Background: appends the tone (false when full) and starts the queue if it was idle.
  bool Append(int frequency, uint16_t duration, bool marker, MachineTime now);
  // Empties the queue and switches the speaker off at `now`.
  void Stop(MachineTime now);
  // Plays the queue on up to `now`.
  void Service(MachineTime now);
  int State(uint8_t operation, int value);

 private:
  struct Tone {
    uint16_t duration;
    uint16_t frequency;
    bool note;
  };
  void Sound(int frequency, MachineTime at);
  void StartTone(const Tone& tone, MachineTime start);
  void TakeNext(MachineTime start);

  std::atomic<bool>& eventFlag_;
  PortSpace& ports_;
  mutable std::mutex mutex_;
  Tone queue_[kCapacity] = {};
  int head_ = 0;
  int count_ = 0;
  int noteCount_ = 0;
  // A tone is sounding (or silent but timed) until toneEnd_; fromQueue_ when it holds a slot.
  bool active_ = false;
  bool fromQueue_ = false;
  MachineTime toneEnd_ = 0;
  MachineTime queuedTime_ = 0;  // the durations of the waiting tones
  bool watching_ = false;
  int threshold_ = 0;
  bool fellBelow_ = false;
};

}  // namespace okb
