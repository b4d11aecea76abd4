// The PC's clock: the BIOS tick count and the interval timer of ON TIMER.
#include "machine/system_clock.h"

#include <ctime>

namespace okb {

SystemClock::~SystemClock() {
  Stop();
}

uint32_t SystemClock::TicksSinceMidnight() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  uint64_t ms =
      ((local.tm_hour * 60ull + local.tm_min) * 60 + local.tm_sec) * 1000 + now.tv_nsec / 1000000;
  // The BIOS tick is 65536 counts of the 1,193,182 Hz timer.
  uint64_t ticks = ms * 1193182ull / 65536 / 1000;
  return static_cast<uint32_t>(ticks % kTicksPerDay);
}

void SystemClock::Start(std::function<void(TimePoint)> onTick) {
  if (thread_.joinable()) return;
  stopping_ = false;
  thread_ = std::thread([this, onTick = std::move(onTick)] {
    std::unique_lock<std::mutex> lock(tickMutex_);
    while (!stopping_) {
      stopRequested_.wait_for(lock, std::chrono::milliseconds(55), [this] { return stopping_; });
      if (stopping_) break;
      lock.unlock();
      onTick(std::chrono::steady_clock::now());
      lock.lock();
    }
  });
}

void SystemClock::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(tickMutex_);
    stopping_ = true;
  }
  stopRequested_.notify_all();
  thread_.join();
}

void SystemClock::SetInterval(uint32_t seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  interval_ = std::chrono::seconds(seconds);
}

void SystemClock::Arm(TimePoint now) {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = interval_.count() > 0;
  deadline_ = now + interval_;
  elapsed_ = false;
}

void SystemClock::Disarm() {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = false;
  elapsed_ = false;
}

bool SystemClock::Service(TimePoint now) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!armed_ || now < deadline_) return false;
  while (deadline_ <= now) deadline_ += interval_;
  elapsed_ = true;
  return true;
}

bool SystemClock::TakeElapsed() {
  std::lock_guard<std::mutex> lock(mutex_);
  bool elapsed = elapsed_;
  elapsed_ = false;
  return elapsed;
}

}  // namespace okb
