// The speaker's tone queue.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "machine/port_space.h"

namespace okb {

// Operations of MachMusicState.
namespace music_state {
inline constexpr uint8_t kCount = 0;    // sounding notes still queued
inline constexpr uint8_t kWatch = 1;    // PLAY ON: report when the count falls below `value`
inline constexpr uint8_t kUnwatch = 2;  // PLAY OFF
inline constexpr uint8_t kPoll = 3;     // 1 once after the count fell below the threshold
}  // namespace music_state

// The speaker and its background queue of 32 tones. Tones keep host time: each starts when
// the one before it ends, and the speaker ports (timer channel 2, port 61h) show what sounds.
// Nothing is heard yet; an audio front end can listen to the speaker state.
class SoundQueue {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr int kCapacity = 32;

  SoundQueue(std::atomic<bool>& eventFlag, PortSpace& ports);

  // When the tone now sounding ends (now or earlier when silent).
  TimePoint CurrentToneEnd() const;
  bool Full() const;
  // Foreground: drop the queue and start the tone at once. Background: append (the caller
  // waits for room first).
  void StartNow(int frequency, uint16_t duration, TimePoint now);
  bool Append(int frequency, uint16_t duration, bool marker, TimePoint now);
  void Stop();
  // Moves the queue on to `now` (the machine's tick calls it).
  void Service(TimePoint now);
  int State(uint8_t operation, int value);

 private:
  struct Tone {
    uint16_t duration;
    uint16_t frequency;
    bool sounding;
  };
  void Sound(int frequency);
  void StartTone(const Tone& tone, TimePoint start);

  std::atomic<bool>& eventFlag_;
  PortSpace& ports_;
  mutable std::mutex mutex_;
  Tone queue_[kCapacity] = {};
  int head_ = 0;
  int count_ = 0;
  int soundingCount_ = 0;
  TimePoint toneEnd_{};
  bool watching_ = false;
  int threshold_ = 0;
  bool fellBelow_ = false;
};

}  // namespace okb
