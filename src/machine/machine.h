#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/data_area.h"
#include "machine/key_codes.h"
#include "machine/keyboard.h"
#include "machine/port_space.h"
#include "machine/sound_queue.h"
#include "machine/stdout_buffer.h"
#include "machine/system_clock.h"
#include "machine/video_state.h"

namespace okb {

class FrontEnd;

// An optional-argument list of SCREEN or COLOR: for each position whether it was given and its
// 8-bit value. A trailing comma counts as one more omitted position.
struct MachParameterList {
  static constexpr int kMaxCount = 8;
  int count = 0;
  bool given[kMaxCount] = {};
  uint8_t value[kMaxCount] = {};
};

// How MachCharClass is asked about a character bound for the screen.
enum class CharMode {
  kNormal,    // ordinary output: 07h, 09h-0Dh, 1Ch-1Fh and FFh are actions
  kRaw,       // a line is being read: every code below 20h is a command
  kKeyLabel,  // the key label line: nothing is an action, CR and LF have stand-in glyphs
};

// Operations of MachKeyTrapControl.
namespace key_trap {
inline constexpr uint8_t kPoll = 0x00;       // next event: trap key n, or one of below
inline constexpr uint8_t kDefineKey = 0xFB;  // user trap key 15..20 from 2 bytes
inline constexpr uint8_t kProgramRunning = 0xFC;
inline constexpr uint8_t kProgramStopped = 0xFD;
inline constexpr uint8_t kWatchKey = 0xFE;  // report presses of key n as trap events
inline constexpr uint8_t kUnwatchKey = 0xFF;
// Poll results besides a trap key number 1..20.
inline constexpr int kNoEvent = 0;
inline constexpr int kBreakEvent = -1;
inline constexpr int kPauseEvent = -2;
inline constexpr int kPrinterEchoEvent = -3;
}  // namespace key_trap

// Operations of MachTimerTrap.
namespace timer_trap {
inline constexpr uint8_t kSetInterval = 0x00;  // interval in seconds (ON TIMER(n))
inline constexpr uint8_t kArm = 0x01;          // restart the countdown (TIMER ON)
inline constexpr uint8_t kPoll = 0x02;         // true once per elapsed interval
inline constexpr uint8_t kDisarm = 0xFF;       // TIMER OFF, variable reset
}  // namespace timer_trap

// The machine layer: an emulated PC (1 MiB of real-mode memory, colour text video memory at
// B800h, the BIOS data area, keyboard queue, timer, speaker and ports) behind the hooks the
// interpreter calls. The interpreter never reaches the host except through these hooks; the
// machine talks to one front end (terminal, window or headless) that shows the screen and
// delivers keys.
//
// Rows and columns count from 1. Hooks that can fail return false; the interpreter turns that
// into "Illegal function call" unless the caller says otherwise.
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
  const uint8_t* memory() const { return memory_.get(); }
  DataArea dataArea() { return DataArea(memory_.get() + kDataSegment * 16u); }

  // The per-statement check: one atomic load while nothing happened.
  bool MachTakeEventFlag() {
    return eventFlag_.load(std::memory_order_relaxed) && eventFlag_.exchange(false);
  }
  // Set by everything the statement loop's polls must see (any thread).
  void RaiseEventFlag() { eventFlag_.store(true, std::memory_order_release); }

  // ---- start-up and shutdown ----
  // The PC is ready from construction (80x25 colour text, BIOS data area, interrupt vectors);
  // this starts the front end and the timer. Always succeeds on this machine.
  bool MachInit();
  // Remembers the data segment and copies it and the timer, break and critical-error vectors
  // into the DOS intercommunication area at 0000:0510.
  void MachSaveVectors(uint16_t dataSegment);
  // Silences sound, clears 0000:0510..051D and hands the terminal back; safe to repeat.
  void MachShutdown();
  // Around SHELL: hand the terminal to the child and take it back.
  bool MachShellEnter();
  bool MachShellLeave();
  uint16_t MachGetDataSegment() const { return dataSegment_; }
  // The machine's sign-on lines (CR LF ended); `showEvenWithProgram` is never set here.
  const char* MachExtraBanner(bool* showEvenWithProgram);

  // ---- text screen ----
  // CLS: -1 (no argument) or 1 clear the whole active page, 2 the text window; 3 does nothing
  // more on this machine (the caller validates 0 and above 3).
  void MachClearScreen(int argument);
  void MachClearRegion(int firstRow, int lastRow, uint8_t attribute);
  // Moves rows firstRow..lastRow one row up (or down); the row that comes free is blanked.
  void MachScrollRegion(int firstRow, int lastRow, bool up, uint8_t attribute);
  // A cell of the active page; outside the screen: a blank with attribute 7.
  void MachReadScreenChar(int row, int column, uint8_t* character, uint8_t* attribute);
  uint8_t MachScreenAttr(int row, int column);
  void MachWriteScreenChar(uint8_t character, uint8_t attribute, int row, int column);
  void MachSetCursor(int row, int column, bool visible);
  // Text modes show the cursor where MachSetCursor put it; nothing to bring in step.
  void MachSyncCursor() {}
  // Cursor form; a negative start or stop line keeps the current one.
  void MachSetCursorShape(bool visible, int startLine, int stopLine);
  void MachSetTextWindow(int topRow, int height);
  // 40 or 80 columns with 25 rows (0 rows keeps 25); a change sets the mode anew (clears the
  // screen, pages back to 0).
  bool MachWidth(int columns, int rows);
  // SCREEN: positions mode, colour switch, active page, visual page, then the same for a second
  // group. `modeChanged` tells the caller to reset its screen model, graphics and key line.
  bool MachScreenMode(const MachParameterList& parameters, bool* modeChanged);
  // COLOR: `attribute` receives the text attribute characters are written with from now on.
  bool MachColor(const MachParameterList& parameters, uint8_t* attribute);
  bool MachPaletteSet(int attribute, int colour);  // colour -1 keeps the entry
  void MachPaletteReset();
  bool MachPaletteUsing(const int16_t colours[16]);
  bool MachPrintScreen();
  bool MachIsTextMode() const;
  void MachDefaultColors(uint8_t* foreground, uint8_t* background) const;
  // True when `character` is an action rather than a glyph in `mode`; `shown` receives the
  // glyph to show otherwise.
  bool MachCharClass(uint8_t character, CharMode mode, uint8_t* shown) const;
  void MachKeyLineLayout(int* labelWidth, int* labelsPerLine, int* firstKey) const;
  void MachKeyLineFirst(bool reset);
  int ScreenColumns() const;
  int ScreenRows() const;

  // ---- keyboard ----
  // Next key as the key table gives it, kNoKey when none is waiting. The break key arrives
  // once: either here as kBreakKey or from the key-trap poll, whichever asks first.
  KeyCode MachReadKey();
  // Blocks, refreshing the front end, until a key arrives; kBreakKey when the front end can
  // deliver no more keys (a headless run whose scripted keys are used up).
  KeyCode WaitForKey();
  // Blocks up to `timeoutMs` or until a key or an event arrives.
  void MachWait(int timeoutMs);
  void DiscardPendingKeys();
  // Called by front ends (any thread). PushKey drops a key that finds the queue full (the
  // PC beeps); OfferKey reports that, so a front end can hold the key back and retry. The
  // scan code and shift state (0040:0017 bits) match user-defined trap keys.
  void PushKey(KeyCode key);
  bool OfferKey(KeyCode key, uint8_t scanCode = 0, uint8_t shiftState = 0);
  // The break, pause and printer-echo keys (any thread).
  void PressBreakKey();
  void PressPauseKey();
  void PressPrinterEchoKey();
  // Console line input: extended (FEh) keys become 0.
  KeyCode MachKeyFilter(KeyCode key) const;
  // The bytes INKEY$ gives for a key (1 or 2, 0 for none).
  int MachKeyToString(KeyCode key, uint8_t bytes[2]) const;
  // Which keyword of the letter's list Alt+letter types (0 the first), -1 for none.
  int MachAltKeyword(uint8_t letter) const;
  // Operation from key_trap; the poll returns its event, the others 0 or -1 when refused.
  int MachKeyTrapControl(uint8_t operation, int key, const uint8_t* text = nullptr, int length = 0);
  // True once a headless front end has no more keys to give.
  bool InputExhausted() const;

  // ---- redirected standard handles ----
  int MachStdinRead();  // next byte of standard input, -1 at its end
  void MachStdoutWrite(const uint8_t* bytes, int count);
  // Sends what MachStdoutWrite has collected; input waits and shutdown do it themselves.
  void FlushStdout() { stdout_.Flush(); }
  // Whether the keyboard and screen are the console (a terminal or window front end) rather
  // than standard input and output (headless: tests, pipes, files, --ui=stdio).
  bool StdinIsConsole() const;
  bool StdoutIsConsole() const;

  // ---- time, timer trap, sound, pen ----
  uint32_t TimerTicks() const;  // 18.2 Hz ticks since midnight, as at 0040:006C
  // Operation from timer_trap; kPoll returns true once per elapsed interval.
  bool MachTimerTrap(uint8_t operation, uint32_t intervalSeconds);
  // mode 0 foreground, > 0 background, < 0 stop; duration in 1/400 s.
  bool MachSound(int mode, int frequency, uint16_t duration, bool marker);
  void MachSoundOff() { MachSound(-1, 0, 0, false); }
  // Music queue state for PLAY(n) and ON PLAY.
  int MachMusicState(uint8_t operation, int value);
  // No light pen: -1 for PEN(0), 0 for 1..5, 1 for 6..9; control codes do nothing.
  int MachPenRead(int function) const;

  // ---- printer and serial ports ----
  // Printer status: 0 sent; 1 not available, 2 time-out, 3 out of paper, 4 I/O error.
  int MachPrinterOut(uint8_t character, int printer);
  // Connects printer 1..3 to something on the host (a file, a pipe); a printer without one is
  // not available. The sink returns the printer status of each character.
  using PrinterSink = std::function<int(uint8_t)>;
  void AttachPrinter(int printer, PrinterSink sink);
  // Plans the serial receive buffers; `bytesNeeded` = size x ports present.
  bool MachCommBuffers(uint32_t size, bool optionGiven, uint32_t* bytesNeeded);
  void MachCommSetBufferSegment(uint16_t paragraph) { commBufferSegment_ = paragraph; }
  // Serial ports: none is present on this machine, so opening fails.
  bool MachCommOpen(int port, const uint8_t* parameterBlock);
  int MachCommRead(int port, uint8_t* character);
  int MachCommWrite(int port, uint8_t character);
  int MachCommStatus(int port, int* waiting);
  int MachCommClose(int port);

  // ---- memory-mapped state and ports ----
  // PEEK and POKE: the BIOS data area's live fields answer from the machine's state; every
  // other address is ordinary memory (video memory at B800h included).
  uint8_t MachPeek(uint32_t linearAddress);
  void MachPoke(uint32_t linearAddress, uint8_t value);
  uint8_t MachPortIn(uint16_t port) { return ports_.In(port); }
  void MachPortOut(uint16_t port, uint8_t value) { ports_.Out(port, value); }

  // ---- for front ends ----
  FrontEnd& frontEnd() { return *frontEnd_; }
  // A copy of what the display shows (visual page, cursor, palette), safe from any thread.
  DisplaySnapshot TakeDisplaySnapshot() const;
  // The visual page as UTF-8 text lines (trailing blanks dropped), for screen dumps.
  std::string VisibleScreenText() const;
  // Whether the speaker is sounding now (any thread).
  bool SpeakerOn() const;
  Keyboard& keyboard() { return keyboard_; }
  PortSpace& ports() { return ports_; }

 private:
  uint8_t* PageCell(int page, int row, int column);
  void SetMode(int columns, bool colourSwitch);
  void InitBiosDataArea();
  void SyncBiosVideoFields();
  void SyncBiosCursor(int page);
  uint8_t ClearAttribute() const;
  void ClearPageRows(int page, int firstRow, int lastRow, uint8_t attribute);

  std::unique_ptr<uint8_t[]> memory_;
  std::unique_ptr<FrontEnd> frontEnd_;
  std::atomic<bool> eventFlag_{false};
  uint16_t dataSegment_ = kDataSegment;
  uint16_t commBufferSegment_ = 0;
  bool started_ = false;
  // Guards video_ against the front end's snapshots.
  mutable std::mutex videoMutex_;
  VideoState video_;
  Keyboard keyboard_;
  PortSpace ports_;
  SystemClock clock_;
  SoundQueue sound_;
  PrinterSink printers_[3];
  StdoutBuffer stdout_;
};

}  // namespace okb
