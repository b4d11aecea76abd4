// The terminal front end.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

#include "host/terminal_graphics.h"
#include "host/terminal_keys.h"
#include "host/terminal_view.h"
#include "machine/frame_render.h"
#include "machine/front_end.h"
#include "machine/video_state.h"

namespace okb {

// Shows the emulated PC in a terminal with ncurses: the visual text page with its colours,
// blink and the cursor, drawn in the terminal's top-left corner (a terminal one line short of
// the screen shows it through a view, see TerminalView); keys typed in the terminal go
// to the machine's key queue. One host thread owns the terminal: it reads and decodes input
// (so the break key reaches the machine at once, even while a program runs) and redraws
// what changed about fifty times a second. The interpreter thread never touches the terminal.
// In the graphics modes the frame is drawn in half blocks of 24-bit colour instead, at most
// thirty times a second (see HalfBlockPainter), or, where the terminal has no such colours, a
// one-line notice; back in a text mode curses redraws the whole text screen.
//
// Without `drawScreen` (standard output is not a terminal, so the console goes there as plain
// text) only the keyboard is taken: the terminal is put in raw mode and nothing is drawn.
class TerminalFrontEnd : public FrontEnd {
 public:
  explicit TerminalFrontEnd(bool drawScreen = true);
  ~TerminalFrontEnd() override;

  void Start(Machine& machine) override;
  void Pump(Machine& machine) override {}
  void Stop(Machine& machine) override;
  void Suspend(Machine& machine) override;
  void Resume(Machine& machine) override;
  bool IsConsoleInput() const override { return true; }
  bool IsConsoleOutput() const override { return drawScreen_; }

 private:
  void EnterTerminal();
  void LeaveTerminal();
  void StartThread(Machine& machine);
  void StopThread();
  void LeaveScreenTextBehind(Machine& machine);
  void Run(Machine& machine);
  void ReadInput(Machine& machine, bool inputReady);
  void OfferBacklog(Machine& machine);
  // Draws what changed; in the graphics modes at most thirty times a second, unless `lastFrame`.
  void Draw(Machine& machine, bool lastFrame = false);
  void DrawGraphics(VideoFrameSource source);
  void DrawText(Machine& machine);
  void DrawCell(const DisplaySnapshot& snapshot, int row, int column, int line);
  int CellWidth(const DisplaySnapshot& snapshot) const;
  bool FitsScreen(const DisplaySnapshot& snapshot) const;

  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int wakePipe_[2] = {-1, -1};
  const bool drawScreen_;
  bool inTerminal_ = false;
  bool inputClosed_ = false;
  TerminalKeyParser parser_;
  std::deque<TerminalKey> backlog_;
  DisplaySnapshot shown_;
  TerminalView view_;
  bool redrawAll_ = true;
  bool showingSizeMessage_ = false;
  bool speakerWasOn_ = false;
  int colourPairs_ = 0;  // 256: 16x16 pairs, 64: 8x8 pairs with bold, 0: monochrome
  const bool trueColour_;
  bool showingGraphics_ = false;
  std::chrono::steady_clock::time_point lastGraphicsDraw_;
  VideoFrameSource shownFrame_;
  HalfBlockPainter painter_;
};

}  // namespace okb
