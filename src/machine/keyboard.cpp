// The PC's keyboard: the type-ahead queue, shift state, trap keys and the break key.
#include "machine/keyboard.h"

#include <bit>
#include <chrono>

namespace okb {

namespace {

// Shift, Ctrl and Alt as a user-defined trap key compares them: either Shift key counts.
uint8_t ShiftKeys(uint8_t flags) {
  uint8_t keys = flags & (shift::kCtrl | shift::kAlt);
  if (flags & (shift::kLeftShift | shift::kRightShift)) keys |= shift::kLeftShift;
  return keys;
}

}  // namespace

Keyboard::Keyboard(std::atomic<bool>& eventFlag) : eventFlag_(eventFlag) {}

// Function and cursor keys are settled by key code before the user definitions are looked at;
// class 80h code 29h gives 29h - 20h + 1 = 10. The result is 0 when nothing matches. The caller
// must hold mutex_, because DefineKey changes the user tables under it.
int Keyboard::TrapKeyNumber(KeyCode key, uint8_t scanCode, uint8_t shiftState) const {
  uint8_t code = KeyByte(key);
  if (IsClass80Key(key) && code >= key::kFunctionKey1 && code < key::kFunctionKey1 + 10) {
    return code - key::kFunctionKey1 + 1;
  }
  if (IsCommandKey(key)) {
    switch (code) {
      case key::kCursorUp:
        return trap_key::kCursorUp;
      case key::kCursorLeft:
        return trap_key::kCursorLeft;
      case key::kCursorRight:
        return trap_key::kCursorRight;
      case key::kCursorDown:
        return trap_key::kCursorDown;
    }
  }
  // Undefined user keys hold scan code 0, so without this test an unshifted key offered without a
  // scan code would match one of them.
  if (scanCode == 0) return 0;
  for (int n = trap_key::kFirstUserKey; n <= trap_key::kLastUserKey; ++n) {
    if (userScan_[n] == scanCode && ShiftKeys(userShift_[n]) == ShiftKeys(shiftState)) return n;
  }
  return 0;
}

// Callers hold mutex_, so a thread in Wait cannot miss the change between testing its condition
// and going to sleep.
void Keyboard::Signal() {
  eventFlag_.store(true, std::memory_order_release);
  arrived_.notify_all();
}

bool Keyboard::Offer(KeyCode key, uint8_t scanCode, uint8_t shiftState) {
  std::lock_guard<std::mutex> lock(mutex_);
  int trap = TrapKeyNumber(key, scanCode, shiftState);
  if (programRunning_ && trap > 0 && watched_[trap]) {
    // A trapped key takes no queue slot, so it is accepted even when the queue is full. Repeated
    // presses before the next poll merge into one bit.
    trapsPending_ |= 1u << trap;
    Signal();
    return true;
  }
  if (count_ == kCapacity) return false;
  // The queue is a ring: with head_ 13 and count_ 4 the new key goes to slot 17 % 15 = 2.
  queue_[(head_ + count_) % kCapacity] = key;
  ++count_;
  arrived_.notify_all();
  return true;
}

KeyCode Keyboard::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (count_ == 0) return kNoKey;
  KeyCode key = queue_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  // Reading break as a key uses up the event too, so PollEvent does not report it a second time.
  if (key == kBreakKey) breakPending_ = false;
  return key;
}

KeyCode Keyboard::Peek() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_ == 0 ? kNoKey : queue_[head_];
}

void Keyboard::Discard() {
  std::lock_guard<std::mutex> lock(mutex_);
  count_ = 0;
  breakPending_ = false;
}

int Keyboard::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

void Keyboard::Wait(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is tested before sleeping, so anything already pending ends the wait at once, as
  // does a Wake made before the call.
  arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
    return count_ > 0 || breakPending_ || trapsPending_ != 0 || pausePresses_ > 0 ||
           echoPresses_ > 0 || woken_;
  });
  woken_ = false;
}

void Keyboard::Wake() {
  std::lock_guard<std::mutex> lock(mutex_);
  woken_ = true;
  arrived_.notify_all();
}

// The break key throws away the type-ahead, as the PC's break handler does, and leaves one
// break key in the queue for a reader that waits for keys.
void Keyboard::PressBreak() {
  std::lock_guard<std::mutex> lock(mutex_);
  head_ = 0;
  count_ = 1;
  queue_[0] = kBreakKey;
  breakPending_ = true;
  Signal();
}

void Keyboard::PressPause() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++pausePresses_;
  Signal();
}

void Keyboard::PressPrinterEcho() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++echoPresses_;
  Signal();
}

int Keyboard::PollEvent() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (breakPending_) {
    breakPending_ = false;
    // Removes the break key that PressBreak queued, and keys typed after it, so a reader does not
    // meet the same break again.
    count_ = 0;
    return -1;
  }
  if (pausePresses_ > 0) {
    --pausePresses_;
    return -2;
  }
  if (echoPresses_ > 0) {
    --echoPresses_;
    return -3;
  }
  if (trapsPending_ != 0) {
    // The lowest number goes first: with bits 3 and 11 set, this call gives 3 and a later one 11.
    // Offer never sets bit 0, so 0 stays free to mean no event.
    int key = std::countr_zero(trapsPending_);
    trapsPending_ &= ~(1u << key);
    return key;
  }
  return 0;
}

bool Keyboard::BreakPending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return breakPending_;
}

void Keyboard::SetProgramRunning(bool running) {
  std::lock_guard<std::mutex> lock(mutex_);
  programRunning_ = running;
}

bool Keyboard::Watch(int key, bool on) {
  if (key < 1 || key > kTrapKeys) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  watched_[key] = on;
  // A press not yet polled is dropped here, or it would still be reported after watching ended.
  if (!on) trapsPending_ &= ~(1u << key);
  return true;
}

bool Keyboard::DefineKey(int key, uint8_t shiftState, uint8_t scanCode) {
  if (key < trap_key::kFirstUserKey || key > trap_key::kLastUserKey) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  userShift_[key] = shiftState;
  userScan_[key] = scanCode;
  return true;
}

}  // namespace okb
