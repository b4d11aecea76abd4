// The machine's one clock: real time, or virtual time that moves only with sound and a fixed
// cost per statement; the BIOS tick count, the time of day and the ON TIMER countdown follow it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>

namespace okb {

// Nanoseconds since the machine started.
using MachineTime = uint64_t;

inline constexpr MachineTime kNanosecondsPerMillisecond = 1000000;
inline constexpr MachineTime kNanosecondsPerSecond = 1000000000;

class SystemClock {
 public:
  enum class Mode { kReal, kVirtual };
  // Host time, for what runs in real time whatever the mode (printer jobs).
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr uint32_t kTicksPerDay = 0x1800B0;
  // What one statement costs in virtual time: about the speed of the original PC.
  static constexpr MachineTime kStatementCost = kNanosecondsPerMillisecond;

  SystemClock();
  ~SystemClock();

  // Chosen before the machine starts.
  void SetMode(Mode mode);
  bool IsVirtual() const { return mode_ == Mode::kVirtual; }

  MachineTime Now() const;
  // Virtual time only: moves the clock on (never back).
  void AdvanceTo(MachineTime time);
  // Waits until `time` has come: real time sleeps, virtual time jumps there.
  void WaitUntil(MachineTime time);

  // The time a port write happens at: Now(), unless this thread is inside a StampScope.
  MachineTime StampTime() const;
  // While one lives, port writes of this thread count as made at `time`: the sound queue
  // starts each tone at the instant the one before it ended, however late it gets there.
  class StampScope {
   public:
    explicit StampScope(MachineTime time);
    ~StampScope();
    StampScope(const StampScope&) = delete;
    StampScope& operator=(const StampScope&) = delete;

   private:
    bool outerActive_;
    MachineTime outerTime_;
  };

  // Time of day. Real: the host's. Virtual: a PC without a clock card, started at midnight on
  // 1 January 1980, plus the virtual time.
  timespec WallTime() const;
  // Ticks since midnight (18.2 Hz, as at 0040:006C).
  uint32_t TicksSinceMidnight() const;

  // Starts calling `onTick` about 18 times a second of host time on its own thread; Stop
  // ends it.
  void Start(std::function<void()> onTick);
  void Stop();

  // The ON TIMER countdown. Service records an elapsed interval and reports it (true) once;
  // TakeElapsed hands it to the interpreter's poll. NextDeadline is when Service next fires.
  void SetInterval(uint32_t seconds);
  void Arm(MachineTime now);
  void Disarm();
  bool Service(MachineTime now);
  bool TakeElapsed();
  MachineTime NextDeadline() const;

 private:
  Mode mode_ = Mode::kReal;
  timespec realStart_;
  int64_t steadyStartNs_ = 0;
  std::atomic<MachineTime> virtualNow_{0};
  int64_t virtualEpoch_ = 0;

  mutable std::mutex mutex_;
  MachineTime interval_ = 0;
  bool armed_ = false;
  MachineTime deadline_ = 0;
  bool elapsed_ = false;

  std::thread thread_;
  std::mutex tickMutex_;
  std::condition_variable stopRequested_;
  bool stopping_ = false;
};

}  // namespace okb
