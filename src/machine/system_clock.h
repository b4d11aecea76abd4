// Time as the PC knows it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace okb {

// Time as the PC knows it: the BIOS tick count (18.2 Hz since local midnight), the ON TIMER
// interval countdown, and a background tick that drives whatever runs "in interrupts"
// (the timer trap, the sound queue).
class SystemClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr uint32_t kTicksPerDay = 0x1800B0;

  ~SystemClock();

  // Ticks since local midnight from the host clock.
  static uint32_t TicksSinceMidnight();

  // Starts calling `onTick` about 18 times a second on its own thread; Stop ends it.
  void Start(std::function<void(TimePoint)> onTick);
  void Stop();

  // The ON TIMER countdown. Service records an elapsed interval and reports it (true) once;
  // TakeElapsed hands it to the interpreter's poll.
  void SetInterval(uint32_t seconds);
  void Arm(TimePoint now);
  void Disarm();
  bool Service(TimePoint now);
  bool TakeElapsed();

 private:
  std::mutex mutex_;
  std::chrono::milliseconds interval_{0};
  bool armed_ = false;
  TimePoint deadline_;
  bool elapsed_ = false;

  std::thread thread_;
  std::mutex tickMutex_;
  std::condition_variable stopRequested_;
  bool stopping_ = false;
};

}  // namespace okb
