// The machine's clock, its time of day and the ON TIMER countdown.
#include "machine/system_clock.h"

#include <chrono>
#include <limits>

namespace okb {

namespace {

// Supplies machine time, either the host's monotonic clock counted from construction or a counter
// that AdvanceTo moves, and with it the time of day, BIOS ticks and ON TIMER countdown. A
// per-thread stamp can replace the time StampTime gives. Start runs a tick thread until Stop; the
// countdown has its own mutex and works from the `now` its callers pass in.
int64_t SteadyNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Thread-local, so a tone stamped late on one thread leaves the port writes of others at their own
// time.
thread_local bool t_stampActive = false;
thread_local MachineTime t_stampTime = 0;

constexpr MachineTime kNever = std::numeric_limits<MachineTime>::max();
constexpr int kTickMs = 55;

}  // namespace

SystemClock::SystemClock() {
  steadyStartNs_ = SteadyNanoseconds();
  std::tm start{};
  // tm_year counts from 1900 and the zeroed month is January. mktime reads this as local time, so
  // localtime_r later gives midnight back.
  start.tm_year = 80;
  start.tm_mday = 1;
  start.tm_isdst = -1;
  virtualEpoch_ = static_cast<int64_t>(mktime(&start));
}

SystemClock::~SystemClock() {
  Stop();
}

void SystemClock::SetMode(Mode mode) {
  mode_ = mode;
}

MachineTime SystemClock::Now() const {
  if (mode_ == Mode::kVirtual) return virtualNow_.load(std::memory_order_relaxed);
  return static_cast<MachineTime>(SteadyNanoseconds() - steadyStartNs_);
}

void SystemClock::AdvanceTo(MachineTime time) {
  if (time > virtualNow_.load(std::memory_order_relaxed)) {
    virtualNow_.store(time, std::memory_order_relaxed);
  }
}

void SystemClock::WaitUntil(MachineTime time) {
  if (mode_ == Mode::kVirtual) {
    AdvanceTo(time);
    return;
  }
  MachineTime now = Now();
  // The comparison also guards the unsigned subtraction, which would wrap to a huge sleep for a
  // time already past.
  if (time > now) std::this_thread::sleep_for(std::chrono::nanoseconds(time - now));
}

MachineTime SystemClock::StampTime() const {
  return t_stampActive ? t_stampTime : Now();
}

// Saves the enclosing stamp so that scopes can nest; the destructor puts it back.
SystemClock::StampScope::StampScope(MachineTime time)
    : outerActive_(t_stampActive), outerTime_(t_stampTime) {
  t_stampActive = true;
  t_stampTime = time;
}

SystemClock::StampScope::~StampScope() {
  t_stampActive = outerActive_;
  t_stampTime = outerTime_;
}

timespec SystemClock::WallTime() const {
  timespec result;
  if (mode_ == Mode::kReal) {
    clock_gettime(CLOCK_REALTIME, &result);
    return result;
  }
  MachineTime now = Now();
  result.tv_sec = static_cast<time_t>(virtualEpoch_ + static_cast<int64_t>(now / 1000000000));
  result.tv_nsec = static_cast<long>(now % 1000000000);
  return result;
}

uint32_t SystemClock::TicksSinceMidnight() const {
  timespec now = WallTime();
  tm local;
  localtime_r(&now.tv_sec, &local);
  uint64_t ms =
      ((local.tm_hour * 60ull + local.tm_min) * 60 + local.tm_sec) * 1000 + now.tv_nsec / 1000000;
  // The BIOS tick is 65536 counts of the 1,193,182 Hz timer.
  uint64_t ticks = ms * 1193182ull / 65536 / 1000;
  // At 23:59:59.999 the division gives 1,573,042 ticks, past the day's 1,573,040, so the remainder
  // wraps to 2.
  return static_cast<uint32_t>(ticks % kTicksPerDay);
}

void SystemClock::Start(std::function<void()> onTick) {
  // While the thread runs, a second Start is ignored and its callback dropped.
  if (thread_.joinable()) return;
  stopping_ = false;
  thread_ = std::thread([this, onTick = std::move(onTick)] {
    std::unique_lock<std::mutex> lock(tickMutex_);
    while (!stopping_) {
      stopRequested_.wait_for(lock, std::chrono::milliseconds(kTickMs),
                              [this] { return stopping_; });
      if (stopping_) break;
      // onTick runs unlocked so that Stop can set its flag meanwhile. It must not call Stop
      // itself, which would join its own thread.
      lock.unlock();
      onTick();
      lock.lock();
    }
  });
}

void SystemClock::Stop() {
  if (!thread_.joinable()) return;
  {
    // Setting the flag under the lock keeps the thread from missing the wake-up between its check
    // and its wait.
    std::lock_guard<std::mutex> lock(tickMutex_);
    stopping_ = true;
  }
  stopRequested_.notify_all();
  thread_.join();
}

void SystemClock::SetInterval(uint32_t seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  interval_ = MachineTime{seconds} * kNanosecondsPerSecond;
}

void SystemClock::Arm(MachineTime now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An interval of 0 leaves the countdown off.
  armed_ = interval_ > 0;
  deadline_ = now + interval_;
  elapsed_ = false;
}

void SystemClock::Disarm() {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = false;
  elapsed_ = false;
}

bool SystemClock::Service(MachineTime now) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!armed_ || now < deadline_) return false;
  while (deadline_ <= now) deadline_ += interval_;
  // Several missed intervals count as one: with 5 s intervals due from 5 s, a call at 17 s reports
  // once and moves the deadline to 20 s.
  elapsed_ = true;
  return true;
}

bool SystemClock::TakeElapsed() {
  std::lock_guard<std::mutex> lock(mutex_);
  bool elapsed = elapsed_;
  elapsed_ = false;
  return elapsed;
}

MachineTime SystemClock::NextDeadline() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return armed_ ? deadline_ : kNever;
}

}  // namespace okb
