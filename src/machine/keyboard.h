// The PC's keyboard as the interpreter sees it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "base/key_codes.h"

namespace okb {

// The PC's keyboard as the interpreter sees it: the type-ahead queue (15 keys, as the BIOS
// buffer holds), the shift-state flags, the break, pause and printer-echo keys, and the keys
// watched for ON KEY trapping. Front ends add keys from their own thread; the interpreter
// takes them from its thread. Everything that a statement-loop poll must see also raises the
// machine's event flag.
class Keyboard {
 public:
  static constexpr int kCapacity = 15;
  static constexpr int kTrapKeys = 20;

  explicit Keyboard(std::atomic<bool>& eventFlag);

  // Adds a key, or reports it as a trap event when its key is watched while a program runs.
  // False when the queue is full.
  bool Offer(KeyCode key, uint8_t scanCode, uint8_t shiftState);
  KeyCode Take();
  // The key Take would return next, left in the queue; kNoKey when it is empty.
  KeyCode Peek() const;
  void Discard();
  int Count() const;
  // Blocks up to `timeoutMs` until a key or an event arrives (or Wake is called).
  void Wait(int timeoutMs);
  void Wake();

  void PressBreak();
  void PressPause();
  void PressPrinterEcho();
  // The next event for the statement loop's keyboard poll (a key_trap poll result).
  int PollEvent();
  bool BreakPending() const;

  void SetProgramRunning(bool running);
  bool Watch(int key, bool on);
  // User trap keys 15..20: shift state and scan code.
  bool DefineKey(int key, uint8_t shiftState, uint8_t scanCode);

  uint8_t ShiftFlags() const { return shiftFlags_.load(std::memory_order_relaxed); }
  void SetShiftFlags(uint8_t flags) { shiftFlags_.store(flags, std::memory_order_relaxed); }

 private:
  int TrapKeyNumber(KeyCode key, uint8_t scanCode, uint8_t shiftState) const;
  void Signal();

  std::atomic<bool>& eventFlag_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  KeyCode queue_[kCapacity] = {};
  int head_ = 0;
  int count_ = 0;
  bool breakPending_ = false;
  int pausePresses_ = 0;
  int echoPresses_ = 0;
  bool programRunning_ = false;
  bool watched_[kTrapKeys + 1] = {};
  uint32_t trapsPending_ = 0;  // bit n: trap key n was pressed
  uint8_t userShift_[kTrapKeys + 1] = {};
  uint8_t userScan_[kTrapKeys + 1] = {};
  bool woken_ = false;
  std::atomic<uint8_t> shiftFlags_{0};
};

}  // namespace okb
