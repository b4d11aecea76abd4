#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/data_area.h"
#include "machine/key_codes.h"

namespace okb {

class FrontEnd;

// The machine layer: an emulated PC (1 MiB of real-mode memory, colour text video memory at
// B800h, the BIOS data area, keyboard queue, timer, speaker and ports) behind the hooks the
// interpreter calls. The interpreter never reaches the host except through these hooks; the
// machine talks to one front end (terminal, window or headless) that shows the screen and
// delivers keys.
//
// Hooks that can fail return false; the interpreter turns that into "Illegal function call"
// unless the caller says otherwise.
class Machine {
 public:
  static constexpr uint32_t kMemorySize = 0x100000;
  static constexpr uint16_t kDataSegment = 0x1000;
  static constexpr uint16_t kTextVideoSegment = 0xB800;

  explicit Machine(std::unique_ptr<FrontEnd> frontEnd);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Real-mode memory, linear addresses wrap at 1 MiB.
  uint8_t* memory() { return memory_.get(); }
  DataArea dataArea() { return DataArea(memory_.get() + kDataSegment * 16u); }

  // The per-statement check: one atomic load while nothing happened.
  bool MachTakeEventFlag() {
    return eventFlag_.load(std::memory_order_relaxed) && eventFlag_.exchange(false);
  }
  void RaiseEventFlag() { eventFlag_.store(true, std::memory_order_release); }

  // ---- start-up and shutdown ----
  bool MachInit();
  void MachSaveVectors(uint16_t dataSegment);
  void MachShutdown();
  const char* MachExtraBanner(bool* showEvenWithProgram);

  // ---- console and screen (rows and columns count from 1) ----
  void MachClearScreen(int argument);  // -1 when CLS has no argument
  void MachClearRegion(int firstRow, int lastRow, uint8_t attribute);
  void MachScrollRegion(int firstRow, int lastRow, bool up, uint8_t attribute);
  void MachReadScreenChar(int row, int column, uint8_t* character, uint8_t* attribute);
  void MachWriteScreenChar(uint8_t character, uint8_t attribute, int row, int column);
  void MachSetCursor(int row, int column, bool visible);
  void MachSetCursorShape(bool visible, int startLine, int stopLine);
  void MachSetTextWindow(int topRow, int height);
  bool MachWidth(int columns, int rows);
  int ScreenColumns() const;
  int ScreenRows() const;
  bool MachIsTextMode() const;

  // ---- keyboard ----
  KeyCode MachReadKey();           // kNoKey when none is waiting
  KeyCode WaitForKey();            // blocks, refreshing the front end, until a key arrives
  void DiscardPendingKeys();
  void PushKey(KeyCode key);       // called by front ends (any thread)

  // ---- redirected standard handles ----
  int MachStdinRead();             // next byte of standard input, -1 at its end
  void MachStdoutWrite(const uint8_t* bytes, int count);
  bool StdinIsConsole() const;
  bool StdoutIsConsole() const;

  // ---- time ----
  uint32_t TimerTicks() const;     // 18.2 Hz ticks since midnight, as at 0040:006C

  // ---- memory-mapped state ----
  uint8_t MachPeek(uint32_t linearAddress);
  void MachPoke(uint32_t linearAddress, uint8_t value);

  FrontEnd& frontEnd() { return *frontEnd_; }

 private:
  std::unique_ptr<uint8_t[]> memory_;
  std::unique_ptr<FrontEnd> frontEnd_;
  std::atomic<bool> eventFlag_{false};
};

}  // namespace okb
