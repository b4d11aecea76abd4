// The terminal front end: the text screen drawn with ncurses and keys read from the terminal.
#include "host/terminal_front_end.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/cga_colours.h"
#include "host/screen_dump.h"
#include "host/terminal_restore.h"
#include "host/terminal_view.h"
#include "machine/cp437.h"
#include "machine/machine.h"

namespace okb {

namespace {

// Shows the machine's screen in a terminal and feeds it typed keys, both from one background
// thread. Each pass of Run waits briefly for input, offers keys to the machine and redraws when a
// frame is due. Text goes through curses, cell by cell where it differs from the last snapshot;
// graphics bypass curses, so a switch between the two forces a full redraw. The drawing state has
// no lock: the thread must be joined before another one draws or gives the terminal back, as Stop
// and Suspend do.
constexpr int kFrameMs = 20;
// Graphics frames take much more to write than text: thirty a second at most.
constexpr auto kGraphicsFrameTime = std::chrono::milliseconds(34);
// How long an unfinished escape sequence may wait for its next byte before it is flushed as it
// stands.
constexpr int kEscapeQuietMs = 25;
constexpr size_t kLargestBacklog = 4096;

// Set in the signal handler and consumed by Run, because curses calls are not allowed inside a
// handler.
volatile sig_atomic_t terminalResized = 0;

void NoteResize(int) {
  terminalResized = 1;
}

// The rows that show anything but blanks.
std::vector<bool> RowsInUse(const DisplaySnapshot& snapshot) {
  std::vector<bool> inUse(snapshot.rows, false);
  for (int row = 0; row < snapshot.rows; ++row) {
    for (int column = 0; column < snapshot.columns && !inUse[row]; ++column) {
      // Cells are character and attribute pairs: at 80 columns, row 2, column 5 starts at byte
      // (160 + 5) * 2 = 330. Only the character counts, so a coloured blank is still blank.
      uint8_t character = snapshot.cells[(row * snapshot.columns + column) * 2];
      inUse[row] = character != ' ' && character != 0;
    }
  }
  return inUse;
}

// Writes all of `bytes` to the terminal, waiting while it is busy.
void WriteToTerminal(const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    // One write may take only part of the bytes, so the loop goes on from where it stopped. An
    // interrupted write is repeated; any other error drops the rest.
    ssize_t count = write(STDOUT_FILENO, bytes.data() + written, bytes.size() - written);
    if (count > 0) {
      written += static_cast<size_t>(count);
    } else if (count < 0 && errno != EINTR) {
      return;
    }
  }
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(bool drawScreen)
    : drawScreen_(drawScreen), trueColour_(TerminalTakesTrueColour(std::getenv("COLORTERM"))) {}

TerminalFrontEnd::~TerminalFrontEnd() {
  StopThread();
  LeaveTerminal();
}

void TerminalFrontEnd::EnterTerminal() {
  if (inTerminal_) return;
  // The state must be saved before anything below changes the terminal, as LeaveTerminal restores
  // it.
  SaveTerminalState();
  InstallTerminalRestoreHandlers();
  inTerminal_ = true;
  if (!drawScreen_) {
    termios settings;
    if (tcgetattr(STDIN_FILENO, &settings) == 0) {
      cfmakeraw(&settings);
      settings.c_oflag |= OPOST;  // messages on standard error still end their lines
      tcsetattr(STDIN_FILENO, TCSANOW, &settings);
    }
    return;
  }
  // Curses takes the character encoding from the locale, so this must come before initscr.
  std::setlocale(LC_CTYPE, "");
  static bool initialised = false;
  // initscr runs once per process; a later entry brings back the saved curses modes instead.
  if (!initialised) {
    initscr();
    initialised = true;
  } else {
    reset_prog_mode();
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  if (has_colors()) {
    start_color();
    // Pair 0 is reserved by curses, so pairs start at 1 and the highest is 1 + 15 + 15 * 16 = 256,
    // which needs more than 256 pairs. The 8-colour table ends at 64 in the same way.
    if (COLORS >= 16 && COLOR_PAIRS > 256) {
      colourPairs_ = 256;
      for (int bg = 0; bg < 16; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
          init_pair(1 + fg + bg * 16, TerminalColourOf(fg), TerminalColourOf(bg));
        }
      }
    } else if (COLOR_PAIRS > 64) {
      colourPairs_ = 64;
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 8; ++fg) {
          init_pair(1 + fg + bg * 8, TerminalColourOf(fg), TerminalColourOf(bg));
        }
      }
    }
  }
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = NoteResize;
  // Installed after initscr so that it replaces the resize handler curses may have set; Run then
  // calls resizeterm itself.
  sigaction(SIGWINCH, &action, nullptr);
  clearok(stdscr, TRUE);
  redrawAll_ = true;
}

void TerminalFrontEnd::LeaveTerminal() {
  if (!inTerminal_) return;
  inTerminal_ = false;
  if (drawScreen_) {
    curs_set(1);
    endwin();
  }
  RestoreTerminalState();
}

void TerminalFrontEnd::StartThread(Machine& machine) {
  if (thread_.joinable()) return;
  // Without a pipe both ends are -1, which poll ignores; the thread then sees the stop flag when
  // its short timeout ends.
  if (pipe(wakePipe_) != 0) wakePipe_[0] = wakePipe_[1] = -1;
  stopping_ = false;
  thread_ = std::thread([this, &machine] { Run(machine); });
}

void TerminalFrontEnd::StopThread() {
  if (!thread_.joinable()) return;
  // Set before the wake byte, so the woken thread finds it. The pipe is closed only after the
  // join, because the thread polls its read end.
  stopping_ = true;
  if (wakePipe_[1] >= 0) {
    char wake = 0;
    ssize_t ignored = write(wakePipe_[1], &wake, 1);
    (void)ignored;
  }
  thread_.join();
  for (int& fd : wakePipe_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void TerminalFrontEnd::Start(Machine& machine) {
  EnterTerminal();
  StartThread(machine);
}

void TerminalFrontEnd::Stop(Machine& machine) {
  StopThread();
  // Noted now because LeaveTerminal clears inTerminal_, and the text can be written only after
  // curses has let go of the terminal.
  bool leavingScreen = inTerminal_ && drawScreen_;
  if (leavingScreen) Draw(machine, true);
  LeaveTerminal();
  if (leavingScreen) LeaveScreenTextBehind(machine);
}

// As on DOS, what the screen showed stays in view after the interpreter ends (a start-up
// message, the last output before SYSTEM): its rows above the function-key line are written
// to the terminal, which curses has given back.
void TerminalFrontEnd::LeaveScreenTextBehind(Machine& machine) {
  std::string text = ScreenText(machine, machine.ScreenRows() - 1);
  // Blank rows at the bottom are bare newlines: "A\n\n\n" shrinks to "A\n", and a wholly blank
  // screen to "\n", which is not written.
  while (text.size() >= 2 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n') {
    text.pop_back();
  }
  if (text == "\n") return;
  ssize_t ignored = write(STDOUT_FILENO, text.data(), text.size());
  (void)ignored;
}

void TerminalFrontEnd::Suspend(Machine& machine) {
  StopThread();
  if (inTerminal_ && drawScreen_) def_prog_mode();
  LeaveTerminal();
}

void TerminalFrontEnd::Resume(Machine& machine) {
  Start(machine);
}

void TerminalFrontEnd::Run(Machine& machine) {
  auto lastDraw = std::chrono::steady_clock::now() - std::chrono::milliseconds(kFrameMs);
  while (!stopping_) {
    // Once input has ended its descriptor becomes -1, which poll skips; otherwise the hang-up
    // would end every wait at once and the loop would spin.
    pollfd fds[2] = {{inputClosed_ ? -1 : STDIN_FILENO, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    int timeout = parser_.HasPartialInput() ? kEscapeQuietMs : kFrameMs;
    int ready = poll(fds, 2, timeout);
    ReadInput(machine, ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)));
    OfferBacklog(machine);
    if (terminalResized) {
      // Cleared before the size is read, so a resize arriving in between is handled on the next
      // pass.
      terminalResized = 0;
      winsize size;
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) resizeterm(size.ws_row, size.ws_col);
      clearok(stdscr, TRUE);
      redrawAll_ = true;
    }
    auto now = std::chrono::steady_clock::now();
    if (drawScreen_ && now - lastDraw >= std::chrono::milliseconds(kFrameMs)) {
      Draw(machine);
      lastDraw = now;
    }
    // Without an audio device each tone that starts rings the terminal's bell instead.
    bool speaking = machine.SpeakerOn() && !machine.SpeakerAudible();
    if (speaking && !speakerWasOn_ && drawScreen_) beep();
    speakerWasOn_ = speaking;
  }
}

void TerminalFrontEnd::ReadInput(Machine& machine, bool inputReady) {
  std::vector<TerminalKey> keys;
  if (inputReady) {
    uint8_t bytes[256];
    ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      parser_.Feed(bytes, static_cast<size_t>(count), keys);
    } else {
      inputClosed_ = true;
    }
  } else if (parser_.HasPartialInput()) {
    parser_.Flush(keys);  // nothing followed: a lone ESC is the Esc key
  }
  for (const TerminalKey& key : keys) {
    if (key.isBreak) {
      // Break overtakes the keys typed before it: those still waiting are dropped, and it goes
      // straight to the machine.
      backlog_.clear();
      machine.PressBreakKey();
    } else if (backlog_.size() < kLargestBacklog) {
      backlog_.push_back(key);
    }
  }
}

// Keys wait here while the machine's 15-key queue is full, so pasted text is typed in full.
void TerminalFrontEnd::OfferBacklog(Machine& machine) {
  while (!backlog_.empty()) {
    const TerminalKey& key = backlog_.front();
    // A refused key stays at the front and is offered again on the next pass, which keeps the
    // typing order.
    if (!machine.OfferKey(key.code, key.scanCode, key.shiftState)) return;
    backlog_.pop_front();
  }
}

// The 40-column mode's wide characters: each cell takes two terminal columns when there is room.
int TerminalFrontEnd::CellWidth(const DisplaySnapshot& snapshot) const {
  return snapshot.columns <= 40 && COLS >= snapshot.columns * 2 ? 2 : 1;
}

bool TerminalFrontEnd::FitsScreen(const DisplaySnapshot& snapshot) const {
  return LINES >= TerminalLinesNeeded(snapshot.rows) && COLS >= snapshot.columns;
}

void TerminalFrontEnd::DrawCell(const DisplaySnapshot& snapshot, int row, int column, int line) {
  int index = (row * snapshot.columns + column) * 2;
  uint8_t character = snapshot.cells[index];
  uint8_t attribute = snapshot.cells[index + 1];
  // The low four attribute bits pick the foreground, the next three the background, and the top
  // bit blinks: 9E hex is palette entry 14 on entry 1, blinking.
  int fg = TextColourOf(snapshot.palette[attribute & 15], snapshot.colour);
  int bg = TextColourOf(snapshot.palette[(attribute >> 4) & 7], snapshot.colour);
  attr_t attributes = attribute & 0x80 ? A_BLINK : A_NORMAL;
  short pair = 0;
  if (colourPairs_ == 256) {
    pair = static_cast<short>(1 + fg + bg * 16);
  } else if (colourPairs_ == 64) {
    // With eight base colours, bold stands in for the bright bit: foreground 14 on background 1
    // gives pair 1 + 6 + 8 = 15 in bold.
    pair = static_cast<short>(1 + (fg & 7) + (bg & 7) * 8);
    if (fg & 8) attributes |= A_BOLD;
  } else {
    if (bg > fg) attributes |= A_REVERSE;
    if (fg == 15) attributes |= A_BOLD;
  }
  wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(character)), 0};
  cchar_t cell;
  setcchar(&cell, glyph, attributes, pair, nullptr);
  int width = CellWidth(snapshot);
  mvadd_wch(line, column * width, &cell);
  // The second column repeats the colours on a blank, so the background runs on without a gap.
  if (width == 2) {
    wchar_t blank[2] = {L' ', 0};
    setcchar(&cell, blank, attributes & ~A_BLINK, pair, nullptr);
    add_wch(&cell);
  }
}

void TerminalFrontEnd::Draw(Machine& machine, bool lastFrame) {
  auto now = std::chrono::steady_clock::now();
  // A frame skipped here is not lost, as a later pass draws the state of that time. A forced
  // redraw and the last frame are never held back.
  if (showingGraphics_ && !redrawAll_ && !lastFrame &&
      now - lastGraphicsDraw_ < kGraphicsFrameTime) {
    return;
  }
  VideoFrameSource source = machine.TakeFrameSource();
  if (source.mode->graphics()) {
    lastGraphicsDraw_ = now;
    DrawGraphics(std::move(source));
    return;
  }
  if (showingGraphics_) {
    // Curses still takes the text it drew last for what the terminal shows: it clears the
    // terminal and draws the whole text screen again.
    showingGraphics_ = false;
    clearok(stdscr, TRUE);
    redrawAll_ = true;
  }
  DrawText(machine);
}

void TerminalFrontEnd::DrawGraphics(VideoFrameSource source) {
  bool entering = !showingGraphics_ || redrawAll_;
  showingGraphics_ = true;
  redrawAll_ = false;
  if (!trueColour_) {
    // The notice is drawn once per mode and again after a forced redraw, not on each frame.
    if (entering || source.mode != shownFrame_.mode) {
      std::string notice = "SCREEN " + std::to_string(source.mode->number) +
                           " not shown: it needs 24-bit colour (COLORTERM=truecolor) or "
                           "--ui=window";
      erase();
      mvaddnstr(0, 0, notice.c_str(), COLS);
      curs_set(0);
      refresh();
      shownFrame_ = std::move(source);
    }
    return;
  }
  if (entering) {
    curs_set(0);
    // The terminal now holds something other than the painter's last picture, so nothing painted
    // earlier may be taken as still there.
    painter_.Forget();
  } else if (source == shownFrame_) {
    return;
  }
  Frame frame = RenderFrame(source, true);
  WriteToTerminal(painter_.Paint(FitFrameToCells(frame, COLS, LINES)));
  shownFrame_ = std::move(source);
}

void TerminalFrontEnd::DrawText(Machine& machine) {
  DisplaySnapshot snapshot = machine.TakeDisplaySnapshot();
  if (!FitsScreen(snapshot)) {
    if (!showingSizeMessage_ || redrawAll_) {
      erase();
      std::string message = "okbasic needs a terminal of " + std::to_string(snapshot.columns) +
                            "x" + std::to_string(TerminalLinesNeeded(snapshot.rows)) +
                            "; this one is " + std::to_string(COLS) + "x" + std::to_string(LINES) +
                            ".";
      mvaddnstr(0, 0, message.c_str(), COLS);
      curs_set(0);
      refresh();
      showingSizeMessage_ = true;
      redrawAll_ = false;
    }
    return;
  }
  TerminalView view =
      ChooseTerminalView(LINES, snapshot.cursorRow - 1, RowsInUse(snapshot), view_.top);
  // Comparing cells is not enough in these cases: a new palette changes colours while the bytes
  // stay equal, and a moved view puts rows on other lines.
  bool all = redrawAll_ || showingSizeMessage_ || snapshot.columns != shown_.columns ||
             snapshot.colour != shown_.colour || snapshot.palette != shown_.palette ||
             view != view_;
  if (all) erase();
  bool changed = all;
  for (int row = 0; row < snapshot.rows; ++row) {
    int line = view.LineOf(row);
    // A negative line means the view leaves this row out.
    if (line < 0) continue;
    for (int column = 0; column < snapshot.columns; ++column) {
      int index = (row * snapshot.columns + column) * 2;
      if (!all && snapshot.cells[index] == shown_.cells[index] &&
          snapshot.cells[index + 1] == shown_.cells[index + 1]) {
        continue;
      }
      DrawCell(snapshot, row, column, line);
      changed = true;
    }
  }
  bool cursorMoved =
      snapshot.cursorRow != shown_.cursorRow || snapshot.cursorColumn != shown_.cursorColumn ||
      snapshot.cursorVisible != shown_.cursorVisible || snapshot.cursorStart != shown_.cursorStart;
  if (changed || cursorMoved) {
    int cursorLine = view.LineOf(snapshot.cursorRow - 1);
    // A cursor whose shape starts near the top of the cell is the large (insert) cursor.
    curs_set(!snapshot.cursorVisible || cursorLine < 0 ? 0 : snapshot.cursorStart <= 3 ? 2 : 1);
    // A cursor outside the view is hidden but still needs a valid line, hence the clamp to 0. Its
    // column is counted from 1 and scaled by the cell width.
    move(std::max(cursorLine, 0), (snapshot.cursorColumn - 1) * CellWidth(snapshot));
    refresh();
  }
  shown_ = snapshot;
  view_ = view;
  redrawAll_ = false;
  showingSizeMessage_ = false;
}

}  // namespace okb
