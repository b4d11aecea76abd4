// The emulated PC behind the machine-layer interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/data_area.h"
#include "base/key_codes.h"
#include "base/machine_layer.h"
#include "machine/audio_output.h"
#include "machine/ega_adapter.h"
#include "machine/frame_render.h"
#include "machine/host_links.h"
#include "machine/keyboard.h"
#include "machine/port_space.h"
#include "machine/serial_port.h"
#include "machine/sound_queue.h"
#include "machine/speaker.h"
#include "machine/stdout_buffer.h"
#include "machine/system_clock.h"
#include "machine/video_state.h"

namespace okb {

class FrontEnd;

// The machine layer: an emulated PC (1 MiB of real-mode memory, a display adapter with text and
// graphics modes at B800h and A000h, the BIOS data area, keyboard queue, timer, speaker and
// ports) behind the hooks the interpreter calls. The interpreter never reaches the host except
// through these hooks; the machine talks to one front end (terminal, window or headless) that shows
// the screen and delivers keys.
//
// Rows and columns count from 1. Hooks that can fail return false; the interpreter turns that
// into "Illegal function call" unless the caller says otherwise.
class Machine final : public MachineLayer, private AudioSource {
 public:
  explicit Machine(std::unique_ptr<FrontEnd> frontEnd);
  ~Machine() override;

  // ---- start-up and shutdown ----
  // The PC is ready from construction (80x25 colour text, BIOS data area, interrupt vectors);
  // this starts the front end and the timer. Always succeeds on this machine.
  bool MachInit() override;
  // Remembers the data segment and copies it and the timer, break and critical-error vectors
  // into the DOS intercommunication area at 0000:0510.
  void MachSaveVectors(uint16_t dataSegment) override;
  // Silences sound, clears 0000:0510..051D and hands the terminal back; safe to repeat.
  void MachShutdown() override;
  // Around SHELL: hand the terminal to the child and take it back.
  bool MachShellEnter() override;
  bool MachShellLeave() override;
  uint16_t MachGetDataSegment() const override { return dataSegment_; }
  // The machine's sign-on lines (CR LF ended); `showEvenWithProgram` is never set here.
  const char* MachExtraBanner(bool* showEvenWithProgram) override;

  // ---- text screen ----
  // CLS: -1 (no argument) or 1 clear the whole active page, 2 the text window; 3 does nothing
  // more on this machine (the caller validates 0 and above 3).
  void MachClearScreen(int argument) override;
  void MachClearRegion(int firstRow, int lastRow, uint8_t attribute) override;
  // Moves rows firstRow..lastRow one row up (or down); the row that comes free is blanked.
  void MachScrollRegion(int firstRow, int lastRow, bool up, uint8_t attribute) override;
  // A cell of the active page; outside the screen: a blank with attribute 7.
  void MachReadScreenChar(int row, int column, uint8_t* character, uint8_t* attribute) override;
  uint8_t MachScreenAttr(int row, int column) override;
  void MachWriteScreenChar(uint8_t character, uint8_t attribute, int row, int column) override;
  void MachSetCursor(int row, int column, bool visible) override;
  // Text modes show the cursor where MachSetCursor put it; nothing to bring in step.
  void MachSyncCursor() override {}
  // Cursor form; a negative start or stop line keeps the current one.
  void MachSetCursorShape(bool visible, int startLine, int stopLine) override;
  void MachSetTextWindow(int topRow, int height) override;
  // 40 or 80 columns with 25 rows (0 rows keeps 25); a change sets the mode anew (clears the
  // screen, pages back to 0).
  bool MachWidth(int columns, int rows) override;
  // SCREEN: positions mode, colour switch, active page, visual page, then the same for a second
  // group. `modeChanged` tells the caller to reset its screen model, graphics and key line.
  bool MachScreenMode(const MachParameterList& parameters, bool* modeChanged) override;
  // COLOR: `attribute` receives the text attribute characters are written with from now on.
  bool MachColor(const MachParameterList& parameters, uint8_t* attribute) override;
  bool MachPaletteSet(int attribute, int colour) override;  // colour -1 keeps the entry
  void MachPaletteReset() override;
  bool MachPaletteUsing(const int16_t colours[16]) override;
  bool MachPrintScreen() override;
  bool MachIsTextMode() const override;
  void MachDefaultColors(uint8_t* foreground, uint8_t* background) const override;
  uint8_t MachTextAttribute() const override;
  // True when `character` is an action rather than a glyph in `mode`; `shown` receives the
  // glyph to show otherwise.
  bool MachCharClass(uint8_t character, CharMode mode, uint8_t* shown) const override;
  void MachKeyLineLayout(int* labelWidth, int* labelsPerLine, int* firstKey) const override;
  void MachKeyLineFirst(bool reset) override;
  int ScreenColumns() const override;
  int ScreenRows() const override;

  // ---- graphics: the pixel cursor and the figure hooks ----
  void MachGraphicsExtent(int* maxX, int* maxY) const override;
  int MachAspect() const override;
  bool MachSetColor(int attribute) override;
  int MachPlaneCount() const override;
  int MachBitsPerPixel() const override;
  void MachMapXY(int x, int y) override {
    pixel_.x = x;
    pixel_.y = y;
  }
  PixelCursor MachGetPixelCursor() const override { return PixelCursor{pixel_.x, pixel_.y}; }
  void MachSetPixelCursor(PixelCursor cursor) override { MachMapXY(cursor.x, cursor.y); }
  void MachPixelUp() override { --pixel_.y; }
  void MachPixelDown() override { ++pixel_.y; }
  void MachPixelLeft() override { --pixel_.x; }
  void MachPixelRight() override { ++pixel_.x; }
  int MachReadPixel() const override { return PixelAt(pixel_.x, pixel_.y); }
  void MachWritePixel() override { SetPixelAt(pixel_.x, pixel_.y, pixel_.drawAttribute); }
  void MachWriteRun(int count) override;
  void MachSetClip(int x1, int x2, int y1, int y2) override;
  bool MachPaintBorder(int attribute) override;
  void MachPaintSetTile(const uint8_t* tileRow) override;
  int MachPaintScanRight(int x, int y, bool* changed) override;
  int MachPaintScanLeft(int x, int y, bool* changed) override;
  int MachPaintSkipBorder(int x, int y, int lastX) const override;
  int MachBlockSize(int width, int height) const override;
  void MachBlockRead(int x, int y, int width, int height, uint8_t* data) const override;
  void MachBlockWrite(int x, int y, int width, int height, const uint8_t* data,
                      BlockAction action) override;
  int PixelAt(int x, int y) const override;
  void SetPixelAt(int x, int y, int attribute) override;

  // ---- keyboard ----
  // Next key as the key table gives it, kNoKey when none is waiting. The break key arrives
  // once: either here as kBreakKey or from the key-trap poll, whichever asks first.
  KeyCode MachReadKey() override;
  // Blocks, refreshing the front end, until a key arrives; kBreakKey when the front end can
  // deliver no more keys (a headless run whose scripted keys are used up).
  KeyCode WaitForKey() override;
  // Blocks up to `timeoutMs` or until a key or an event arrives.
  void MachWait(int timeoutMs) override;
  void DiscardPendingKeys() override;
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
  KeyCode MachKeyFilter(KeyCode key) const override;
  // The bytes INKEY$ gives for a key (1 or 2, 0 for none).
  int MachKeyToString(KeyCode key, uint8_t bytes[2]) const override;
  // Which keyword of the letter's list Alt+letter types (0 the first), -1 for none.
  int MachAltKeyword(uint8_t letter) const override;
  KeyCode MachUntypedKey(KeyCode key) const override;
  KeyCode MachPeekKey() override;
  uint16_t MachBiosKeyWord(KeyCode key) const override;
  // Operation from key_trap; the poll returns its event, the others 0 or -1 when refused.
  int MachKeyTrapControl(uint8_t operation, int key, const uint8_t* text = nullptr,
                         int length = 0) override;
  // True once a headless front end has no more keys to give and none wait in the queue.
  bool InputExhausted() const override;
  int MachKeysWaiting() const override { return keyboard_.Count(); }
  uint8_t MachShiftState() const override { return keyboard_.ShiftFlags(); }
  bool MachBreakPending() const override { return keyboard_.BreakPending(); }
  int MachTakeKeyEvent() override { return keyboard_.PollEvent(); }

  // ---- redirected standard handles ----
  int MachStdinRead() override;  // next byte of standard input, -1 at its end
  void MachStdoutWrite(const uint8_t* bytes, int count) override;
  // Sends what MachStdoutWrite has collected; input waits and shutdown do it themselves.
  void FlushStdout() override { stdout_.Flush(); }
  // Whether the keyboard and screen are the console (a terminal or window front end) rather
  // than standard input and output (headless: tests, pipes, files, --ui=stdio).
  bool StdinIsConsole() const override;
  bool StdoutIsConsole() const override;

  // ---- time, timer trap, sound, pen ----
  // Before MachInit: real time (the default) or virtual time, which moves only with sound and
  // by a fixed cost per statement (CountStatement), so that runs are reproducible.
  void SetClockMode(SystemClock::Mode mode);
  // Where the speaker's sound goes; without one the machine is silent but keeps all timing.
  void SetAudioOutput(std::unique_ptr<AudioOutput> output);
  // Waits until all queued sound has played (a headless run lets its music finish).
  void FinishSound();
  const SystemClock& clock() const { return clock_; }
  uint32_t TimerTicks() const override;  // 18.2 Hz ticks since midnight, as at 0040:006C
  void MachSetTimerTicks(uint32_t ticks) override;
  // Operation from timer_trap; kPoll returns true once per elapsed interval.
  bool MachTimerTrap(uint8_t operation, uint32_t intervalSeconds) override;
  // mode 0 foreground, > 0 background, < 0 stop; duration in 1/400 s.
  bool MachSound(int mode, int frequency, uint16_t duration, bool marker) override;
  // Music queue state for PLAY(n) and ON PLAY.
  int MachMusicState(uint8_t operation, int value) override;
  // No light pen: -1 for PEN(0), 0 for 1..5, 1 for 6..9; control codes do nothing.
  int MachPenRead(int function) const override;

  // ---- printer and serial ports ----
  // Printer status (printer_status): 0 sent; 1 not available, 2 time-out, 3 out of paper,
  // 4 I/O error. A job that ended with an error after a pause reports it here.
  int MachPrinterOut(uint8_t character, int printer) override;
  int MachPrinterEndJob(int printer) override;
  // Connects printer 1..3 to something on the host (a file, a pipe); a printer without one is
  // not available. The sink form returns the printer status of each character.
  using PrinterSink = std::function<int(uint8_t)>;
  void AttachPrinter(int printer, PrinterSink sink);
  void AttachPrinter(int printer, std::unique_ptr<PrinterDevice> device);
  // Connects serial port 1..4 to a host line; the port then shows in the BIOS data area.
  void AttachSerialPort(int port, std::unique_ptr<SerialLink> link);
  // Plans the serial receive buffers; `bytesNeeded` = size x ports present.
  bool MachCommBuffers(uint32_t size, bool optionGiven, uint32_t* bytesNeeded) override;
  void MachCommSetBufferSegment(uint16_t paragraph) override { commBufferSegment_ = paragraph; }
  // Serial ports 1..4, each connected to a host line or absent.
  bool MachCommOpen(int port, const uint8_t* parameterBlock, int* status) override;
  int MachCommRead(int port, uint8_t* character) override;
  int MachCommWrite(int port, uint8_t character) override;
  int MachCommStatus(int port, int* waiting, int* room) override;
  int MachCommClose(int port) override;

  // ---- memory-mapped state and ports ----
  // PEEK and POKE: the BIOS data area's live fields answer from the machine's state, the
  // window at A000h reaches the colour planes through the adapter's registers; every other
  // address is ordinary memory (video memory at B800h included).
  uint8_t MachPeek(uint32_t linearAddress) override;
  void MachPoke(uint32_t linearAddress, uint8_t value) override;
  uint8_t MachPortIn(uint16_t port) override {
    if (port == kDisplayStatusPort) attributeController_->ExpectIndex();
    return ports_.In(port);
  }
  void MachPortOut(uint16_t port, uint8_t value) override;
  RoutineOutcome MachRunRoutine(RoutineRegisters& registers, RoutineHost& host,
                                uint64_t instructionLimit = kRoutineInstructionLimit) override;

  // ---- for front ends ----
  FrontEnd& frontEnd() { return *frontEnd_; }
  // A copy of what the display shows (visual page, cursor, palette), safe from any thread.
  DisplaySnapshot TakeDisplaySnapshot() const;
  // What the display shows, copied under the video lock: safe from any thread.
  VideoFrameSource TakeFrameSource() const;
  // The whole frame as RGB pixels at the mode's pixel size (text modes: 8x16 characters).
  Frame RenderCurrentFrame(bool withCursor = false) const {
    return RenderFrame(TakeFrameSource(), withCursor);
  }
  // The visual page as UTF-8 text lines (trailing blanks dropped), for screen dumps.
  std::string VisibleScreenText() const;
  // Whether the speaker is sounding now (any thread).
  bool SpeakerOn() const;
  // Whether an audio output plays the speaker, so a front end need not ring a bell for it.
  bool SpeakerAudible() const { return audioOpen_.load(std::memory_order_relaxed); }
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
  // Ends the jobs of printers that printed nothing for a while (clock thread), or every job.
  void EndIdlePrintJobs(SystemClock::TimePoint now);
  void EndAllPrintJobs();
  // With printerMutex_ held.
  void EndJobLeavingStatus(int index);
  SerialPort* Port(int port);
  static constexpr uint16_t kDisplayStatusPort = 0x3DA;
  void SetGraphicsMode(const VideoMode& mode, bool colourSwitch);
  void SetPaletteRegister(int index, uint8_t value);
  void ResetModePalette();
  bool ColorGraphics(const MachParameterList& parameters);
  bool PaletteColourFits(int colour) const;
  uint8_t PaletteValue(int colour) const;
  const uint8_t* PageScanLine(int page, int plane, int y) const;
  int PagePixel(int page, int x, int y) const;
  uint8_t* ScanLine(int plane, int y);
  const uint8_t* ScanLine(int plane, int y) const;
  void FillScanLines(int firstY, int lastY, int firstX, int lastX, int attribute);
  void ScrollScanLines(int firstY, int lastY, int distance);
  int PaintColourAt(int x) const;
  bool IsBorder(int x, int y) const { return PixelAt(x, y) == pixel_.paintBorder; }
  void DrawGlyph(int row, int column, uint8_t character, uint8_t attribute);
  void ReadGlyph(int page, int row, int column, uint8_t* character, uint8_t* attribute) const;
  // Time and sound (machine_sound.cpp).
  void CountVirtualStatement() override { AdvanceVirtualClock(SystemClock::kStatementCost); }
  void AdvanceVirtualClock(MachineTime by);
  void ServiceClock(MachineTime now);
  void RefreshDeadline();
  // Waits in the clock's time until `time`, or until the break key: false then.
  bool WaitForTime(MachineTime time);
  void OpenAudioAtFirstSound();
  void RenderAudio(int16_t* samples, size_t count) override;
  uint64_t RenderedSamples() const override { return speaker_.RenderedSamples(); }
  uint64_t CurrentSample() const override { return Speaker::SampleAt(clock_.Now()); }
  void SkipTo(uint64_t sample) override { speaker_.SkipTo(sample); }

  std::unique_ptr<FrontEnd> frontEnd_;
  uint16_t dataSegment_ = kDataSegment;
  uint16_t commBufferSegment_ = 0;
  bool started_ = false;
  // Ticks added to the clock's time of day since a routine set the BIOS clock.
  int64_t tickAdjustment_ = 0;
  // Guards video_ against the front end's snapshots.
  mutable std::mutex videoMutex_;
  VideoState video_;
  PixelState pixel_;
  EgaAdapter ega_;
  AttributeControllerPort* attributeController_ = nullptr;  // owned by ports_
  Keyboard keyboard_;
  SystemClock clock_;
  Speaker speaker_;
  PortSpace ports_;
  SoundQueue sound_;
  MachineTime nextDeadline_ = 0;
  std::unique_ptr<AudioOutput> audio_;
  bool audioTried_ = false;
  std::atomic<bool> audioOpen_{false};
  // Guards the printers against the clock, which ends a job after a pause.
  std::mutex printerMutex_;
  std::unique_ptr<PrinterDevice> printers_[3];
  SystemClock::TimePoint lastPrinted_[3];
  bool jobUnderWay_[3] = {};
  int pendingPrinterStatus_[3] = {};
  std::unique_ptr<SerialPort> serialPorts_[4];
  StdoutBuffer stdout_;
};

}  // namespace okb
