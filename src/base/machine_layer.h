// The machine layer as the interpreter sees it: the hooks it calls for the screen, keyboard,
// clock, sound, ports and memory of the PC it runs on. machine/ implements them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/data_area.h"
#include "base/key_codes.h"
#include "base/machine_routines.h"

namespace okb {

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

// Printer statuses, as MachPrinterOut and MachPrinterEndJob report them.
namespace printer_status {
inline constexpr int kReady = 0;
inline constexpr int kNotAvailable = 1;
inline constexpr int kTimeout = 2;
inline constexpr int kOutOfPaper = 3;
inline constexpr int kIoError = 4;
}  // namespace printer_status

// Statuses of the serial-port hooks. 1.. are the port's error states; the negative ones say
// why a port could not be opened, or that nothing is waiting.
namespace comm_status {
inline constexpr int kOk = 0;
inline constexpr int kBufferOverflow = 1;
inline constexpr int kIoError = 2;
inline constexpr int kTimeout = 3;
inline constexpr int kNothingWaiting = -1;
inline constexpr int kNotPresent = -2;
inline constexpr int kRefused = -3;
}  // namespace comm_status

// Offsets of the parameter block (the port's record) that OPEN hands to MachCommOpen.
namespace comm_block {
inline constexpr int kSpeed = 1;  // word
inline constexpr int kDataBits = 3;
inline constexpr int kParity = 4;     // 0 N, 1 O, 2 E, 3 M, 4 S
inline constexpr int kStopBits = 5;   // 0 one, 1 one and a half, 2 two
inline constexpr int kCdTimeout = 6;  // words, milliseconds; 0 does not check the line
inline constexpr int kCsTimeout = 8;
inline constexpr int kDsTimeout = 10;
inline constexpr int kFlags = 12;
inline constexpr uint8_t kRtsSuppressed = 0x02;
inline constexpr uint8_t kParityChecked = 0x04;
}  // namespace comm_block

// Operations of MachMusicState.
namespace music_state {
inline constexpr uint8_t kCount = 0;    // sounding notes still queued
inline constexpr uint8_t kWatch = 1;    // PLAY ON: report when the count falls below `value`
inline constexpr uint8_t kUnwatch = 2;  // PLAY OFF
inline constexpr uint8_t kPoll = 3;     // 1 once after the count fell below the threshold
}  // namespace music_state

// The hooks of a PC with 1 MiB of real-mode memory, the interpreter's data segment at
// kDataSegment and a display with text and graphics modes. The interpreter never reaches the host
// except through these hooks. The memory and the event flag are plain members, so that the
// data area and the per-statement check cost no call.
//
// Rows and columns count from 1. Hooks that can fail return false; the interpreter turns that
// into "Illegal function call" unless the caller says otherwise.
class MachineLayer {
 public:
  static constexpr uint32_t kMemorySize = 0x100000;
  static constexpr uint16_t kDataSegment = 0x1000;
  static constexpr uint16_t kTextVideoSegment = 0xB800;

  virtual ~MachineLayer() = default;
  MachineLayer(const MachineLayer&) = delete;
  MachineLayer& operator=(const MachineLayer&) = delete;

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
  // Starts the front end and the timer; the PC itself is ready from construction.
  virtual bool MachInit() = 0;
  // Remembers the data segment and copies it and the timer, break and critical-error vectors
  // into the DOS intercommunication area at 0000:0510.
  virtual void MachSaveVectors(uint16_t dataSegment) = 0;
  // Silences sound, clears 0000:0510..051D and hands the terminal back; safe to repeat.
  virtual void MachShutdown() = 0;
  // Around SHELL: hand the terminal to the child and take it back.
  virtual bool MachShellEnter() = 0;
  virtual bool MachShellLeave() = 0;
  virtual uint16_t MachGetDataSegment() const = 0;
  // The machine's sign-on lines (CR LF ended), and whether they show when a program is named.
  virtual const char* MachExtraBanner(bool* showEvenWithProgram) = 0;

  // ---- text screen ----
  // CLS: -1 (no argument) clears the whole active page, 1 the graphics clip rectangle (the
  // whole page in the text mode), 2 the text window; 3 does nothing more (the caller
  // validates 0 and above 3).
  virtual void MachClearScreen(int argument) = 0;
  virtual void MachClearRegion(int firstRow, int lastRow, uint8_t attribute) = 0;
  // Moves rows firstRow..lastRow one row up (or down); the row that comes free is blanked.
  virtual void MachScrollRegion(int firstRow, int lastRow, bool up, uint8_t attribute) = 0;
  // A cell of the active page; outside the screen: a blank with attribute 7.
  virtual void MachReadScreenChar(int row, int column, uint8_t* character, uint8_t* attribute) = 0;
  virtual uint8_t MachScreenAttr(int row, int column) = 0;
  virtual void MachWriteScreenChar(uint8_t character, uint8_t attribute, int row, int column) = 0;
  virtual void MachSetCursor(int row, int column, bool visible) = 0;
  // Brings the shown cursor in step with MachSetCursor where the mode draws it itself.
  virtual void MachSyncCursor() = 0;
  // Cursor form; a negative start or stop line keeps the current one.
  virtual void MachSetCursorShape(bool visible, int startLine, int stopLine) = 0;
  virtual void MachSetTextWindow(int topRow, int height) = 0;
  // 40 or 80 columns with 25 rows (0 rows keeps 25); a change sets the mode anew (clears the
  // screen, pages back to 0).
  virtual bool MachWidth(int columns, int rows) = 0;
  // SCREEN: positions mode, colour switch, active page, visual page, then the same for a second
  // group. `modeChanged` tells the caller to reset its screen model, graphics and key line.
  virtual bool MachScreenMode(const MachParameterList& parameters, bool* modeChanged) = 0;
  // COLOR: `attribute` receives the text attribute characters are written with from now on.
  virtual bool MachColor(const MachParameterList& parameters, uint8_t* attribute) = 0;
  virtual bool MachPaletteSet(int attribute, int colour) = 0;  // colour -1 keeps the entry
  virtual void MachPaletteReset() = 0;
  virtual bool MachPaletteUsing(const int16_t colours[16]) = 0;
  virtual bool MachPrintScreen() = 0;
  virtual bool MachIsTextMode() const = 0;
  // Graphics modes: the default drawing attributes (PSET and PRESET).
  virtual void MachDefaultColors(uint8_t* foreground, uint8_t* background) const = 0;
  // The attribute console output writes characters with in the current mode (after SCREEN or
  // WIDTH changed the mode).
  virtual uint8_t MachTextAttribute() const = 0;
  // True when `character` is an action rather than a glyph in `mode`; `shown` receives the
  // glyph to show otherwise.
  virtual bool MachCharClass(uint8_t character, CharMode mode, uint8_t* shown) const = 0;
  virtual void MachKeyLineLayout(int* labelWidth, int* labelsPerLine, int* firstKey) const = 0;
  virtual void MachKeyLineFirst(bool reset) = 0;
  virtual int ScreenColumns() const = 0;
  virtual int ScreenRows() const = 0;

  // ---- graphics: the pixel cursor and the figure hooks ----
  // Coordinates are physical: pixels from the top-left corner of the screen. The pixel cursor
  // is one pixel of the active page; a cursor moved off the screen reads 0 and writes nothing,
  // so no hook ever writes outside video memory. The interpreter clips to its viewport itself.
  struct PixelCursor {
    int x = 0;
    int y = 0;
  };
  enum class BlockAction { kPset, kPreset, kAnd, kOr, kXor };
  // Largest x and y of the mode.
  virtual void MachGraphicsExtent(int* maxX, int* maxY) const = 0;
  // Pixel height over pixel width x 256: a circle of radius r is r pixels wide and
  // r x aspect / 256 pixels high.
  virtual int MachAspect() const = 0;
  // Selects the drawing attribute; false when the mode has no such attribute.
  virtual bool MachSetColor(int attribute) = 0;
  // Colour planes, and bits per pixel in each (the tile and GET/PUT layouts use both).
  virtual int MachPlaneCount() const = 0;
  virtual int MachBitsPerPixel() const = 0;
  virtual void MachMapXY(int x, int y) = 0;
  virtual PixelCursor MachGetPixelCursor() const = 0;
  virtual void MachSetPixelCursor(PixelCursor cursor) = 0;
  virtual void MachPixelUp() = 0;
  virtual void MachPixelDown() = 0;
  virtual void MachPixelLeft() = 0;
  virtual void MachPixelRight() = 0;
  // The attribute under the cursor (0 off the screen).
  virtual int MachReadPixel() const = 0;
  // Writes the drawing attribute under the cursor.
  virtual void MachWritePixel() = 0;
  // Writes `count` pixels of the drawing attribute from the cursor rightward (the part on the
  // screen); the cursor stays.
  virtual void MachWriteRun(int count) = 0;
  // The clip rectangle (inclusive) of the PAINT scans and of CLS 1.
  virtual void MachSetClip(int x1, int x2, int y1, int y2) = 0;
  // PAINT. The border attribute; false when the mode has no such attribute.
  virtual bool MachPaintBorder(int attribute) = 0;
  // What the scans paint with: a tile row (MachPlaneCount() bytes, the bit pattern of each
  // plane, pixel x taking the bits at x mod the byte's pixels) or, for nullptr, the drawing
  // attribute.
  virtual void MachPaintSetTile(const uint8_t* tileRow) = 0;
  // Paints from (x, y) rightward up to a border pixel or the clip edge. Returns the first x
  // not painted (x itself when (x, y) is a border pixel or outside the clip); `changed`
  // tells whether any pixel took a new value.
  virtual int MachPaintScanRight(int x, int y, bool* changed) = 0;
  // Paints from (x - 1, y) leftward up to a border pixel or the clip edge. Returns the
  // leftmost x painted (x when nothing was).
  virtual int MachPaintScanLeft(int x, int y, bool* changed) = 0;
  // The first x in x..lastX whose pixel is not a border pixel, lastX + 1 when there is none.
  virtual int MachPaintSkipBorder(int x, int y, int lastX) const = 0;
  // GET and PUT: the bytes a width x height block takes after its 4-byte header: each row
  // holds, for each plane, (width x bits per pixel + 7) div 8 bytes, pixels from the most
  // significant bit on.
  virtual int MachBlockSize(int width, int height) const = 0;
  virtual void MachBlockRead(int x, int y, int width, int height, uint8_t* data) const = 0;
  virtual void MachBlockWrite(int x, int y, int width, int height, const uint8_t* data,
                              BlockAction action) = 0;
  // The attribute of one pixel of the active page (0 off the screen), and a write of one;
  // for services that address pixels directly (the BIOS pixel functions).
  virtual int PixelAt(int x, int y) const = 0;
  virtual void SetPixelAt(int x, int y, int attribute) = 0;

  // Text lines the editor scrolls through while the function-key line is shown: 24, leaving
  // the bottom row to the key line, or 25 (the loader's -g), the key line then sharing it.
  int ScreenLineCount() const { return screenLineCount_; }
  void SetScreenLineCount(int lines) { screenLineCount_ = lines; }

  // ---- keyboard ----
  // Next key as the key table gives it, kNoKey when none is waiting. The break key arrives
  // once: either here as kBreakKey or from the key-trap poll, whichever asks first.
  virtual KeyCode MachReadKey() = 0;
  // Blocks, refreshing the front end, until a key arrives; kBreakKey when the front end can
  // deliver no more keys (a headless run whose scripted keys are used up).
  virtual KeyCode WaitForKey() = 0;
  // Blocks up to `timeoutMs` or until a key or an event arrives.
  virtual void MachWait(int timeoutMs) = 0;
  virtual void DiscardPendingKeys() = 0;
  // Console line input: extended (FEh) keys become 0.
  virtual KeyCode MachKeyFilter(KeyCode key) const = 0;
  // The bytes INKEY$ gives for a key (1 or 2, 0 for none).
  virtual int MachKeyToString(KeyCode key, uint8_t bytes[2]) const = 0;
  // Which keyword of the letter's list Alt+letter types (0 the first), -1 for none.
  virtual int MachAltKeyword(uint8_t letter) const = 0;
  // The extended key (CHR$(0) and a scan code) that a class-80h key gives a program when it
  // types nothing: a function key with an empty string, Alt+letter outside direct mode.
  virtual KeyCode MachUntypedKey(KeyCode key) const = 0;
  // The next key without taking it (kNoKey when none waits), after a front-end refresh; and
  // the word the keyboard BIOS gives for a key: its scan code above its character.
  virtual KeyCode MachPeekKey() = 0;
  virtual uint16_t MachBiosKeyWord(KeyCode key) const = 0;
  // Operation from key_trap; the poll returns its event, the others 0 or -1 when refused.
  virtual int MachKeyTrapControl(uint8_t operation, int key, const uint8_t* text = nullptr,
                                 int length = 0) = 0;
  // Keys waiting in the queue, the shift state (0040:0017 bits), a break not yet taken, and
  // the next key-queue event (a key_trap poll result), as machine code's keyboard services
  // see them.
  virtual int MachKeysWaiting() const = 0;
  virtual uint8_t MachShiftState() const = 0;
  virtual bool MachBreakPending() const = 0;
  virtual int MachTakeKeyEvent() = 0;
  // True once a headless front end has no more keys to give and none wait in the queue.
  virtual bool InputExhausted() const = 0;

  // ---- redirected standard handles ----
  virtual int MachStdinRead() = 0;  // next byte of standard input, -1 at its end
  virtual void MachStdoutWrite(const uint8_t* bytes, int count) = 0;
  // Sends what MachStdoutWrite has collected; input waits and shutdown do it themselves.
  virtual void FlushStdout() = 0;
  // Whether the keyboard and screen are the console (a terminal or window front end) rather
  // than standard input and output (headless: tests, pipes, files, --ui=stdio).
  virtual bool StdinIsConsole() const = 0;
  virtual bool StdoutIsConsole() const = 0;

  // ---- time, timer trap, sound, pen ----
  // The statement loop calls this once per statement: a virtual clock (one that moves only
  // with sound and by a fixed cost per statement) moves on; a real clock costs one test.
  void CountStatement() {
    if (virtualClock_) CountVirtualStatement();
  }
  virtual uint32_t TimerTicks() const = 0;  // 18.2 Hz ticks since midnight, as at 0040:006C
  // Sets the time of day that TimerTicks counts from (the BIOS clock's set function).
  virtual void MachSetTimerTicks(uint32_t ticks) = 0;
  // Operation from timer_trap; kPoll returns true once per elapsed interval.
  virtual bool MachTimerTrap(uint8_t operation, uint32_t intervalSeconds) = 0;
  // mode 0 foreground, > 0 background, < 0 stop; duration in 1/400 s.
  virtual bool MachSound(int mode, int frequency, uint16_t duration, bool marker) = 0;
  void MachSoundOff() { MachSound(-1, 0, 0, false); }
  // Music queue state for PLAY(n) and ON PLAY.
  virtual int MachMusicState(uint8_t operation, int value) = 0;
  // -1 for PEN(0) without a light pen, 0 for 1..5, 1 for 6..9; control codes do nothing.
  virtual int MachPenRead(int function) const = 0;

  // ---- printer and serial ports ----
  // A printer_status; a job ended after a pause reports its error with the next byte.
  virtual int MachPrinterOut(uint8_t character, int printer) = 0;
  // Ends printer n's print job under way (CLOSE); a printer_status.
  virtual int MachPrinterEndJob(int printer) = 0;
  // Plans the serial receive buffers; `bytesNeeded` = size x ports present.
  virtual bool MachCommBuffers(uint32_t size, bool optionGiven, uint32_t* bytesNeeded) = 0;
  virtual void MachCommSetBufferSegment(uint16_t paragraph) = 0;
  // Ports 1..4; each hook answers a comm_status. Opening waits for the modem lines within the
  // block's time-outs; it fails for a port that is not present (`status` says why).
  virtual bool MachCommOpen(int port, const uint8_t* parameterBlock, int* status) = 0;
  // One byte of the receive queue, without waiting: kNothingWaiting when it is empty.
  virtual int MachCommRead(int port, uint8_t* character) = 0;
  virtual int MachCommWrite(int port, uint8_t character) = 0;
  // Bytes waiting in the receive queue (at most 255 reported) and its free room.
  virtual int MachCommStatus(int port, int* waiting, int* room) = 0;
  virtual int MachCommClose(int port) = 0;

  // ---- memory-mapped state, ports and machine code ----
  // PEEK and POKE: the BIOS data area's live fields answer from the machine's state, the
  // window at A000h reaches the colour planes through the adapter's registers; every other
  // address is ordinary memory (video memory at B800h included).
  virtual uint8_t MachPeek(uint32_t linearAddress) = 0;
  virtual void MachPoke(uint32_t linearAddress, uint8_t value) = 0;
  virtual uint8_t MachPortIn(uint16_t port) = 0;
  virtual void MachPortOut(uint16_t port, uint8_t value) = 0;
  // Runs machine code from registers.cs:registers.ip until the far return to kReturnAddress
  // or one of the other outcomes; `registers` holds the processor state at the end.
  virtual RoutineOutcome MachRunRoutine(RoutineRegisters& registers, RoutineHost& host,
                                        uint64_t instructionLimit = kRoutineInstructionLimit) = 0;

 protected:
  MachineLayer() = default;
  virtual void CountVirtualStatement() = 0;

  std::unique_ptr<uint8_t[]> memory_{new uint8_t[kMemorySize]()};
  std::atomic<bool> eventFlag_{false};
  int screenLineCount_ = 24;
  bool virtualClock_ = false;
};

}  // namespace okb
