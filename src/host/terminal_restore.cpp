// Putting the host terminal back the way it was, also when the interpreter is stopped by a signal.
#include "host/terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace okb {

namespace {

// Keeps one copy of the terminal's line settings and puts it back from a direct call, the exit
// hook or a signal handler. SaveTerminalState must succeed first, since haveSavedSettings gates
// the restore.
termios savedSettings;
volatile sig_atomic_t haveSavedSettings = 0;
volatile sig_atomic_t handlersInstalled = 0;

constexpr int kRestoredSignals[] = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL, SIGABRT,
                                    SIGTERM, SIGHUP, SIGQUIT, SIGINT};

void RestoreAndReraise(int signal) {
  int savedErrno = errno;
  RestoreTerminalState();
  errno = savedErrno;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigaction(signal, &action, nullptr);
  // The signal is blocked while its handler runs, so it is delivered on return, now with the
  // default action, and the process ends by the original signal.
  raise(signal);
}

}  // namespace

void SaveTerminalState() {
  if (tcgetattr(STDIN_FILENO, &savedSettings) == 0) haveSavedSettings = 1;
}

void RestoreTerminalState() {
  if (!haveSavedSettings) return;
  // Leave the alternate screen, plain attributes, cursor shown.
  static const char kReset[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
  ssize_t ignored = write(STDOUT_FILENO, kReset, sizeof kReset - 1);
  (void)ignored;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
  // Makes later calls do nothing until the next save, so the exit hook does not repeat an earlier
  // restore.
  haveSavedSettings = 0;
}

void InstallTerminalRestoreHandlers() {
  // A second pass would register the exit hook again.
  if (handlersInstalled) return;
  handlersInstalled = 1;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = RestoreAndReraise;
  sigemptyset(&action.sa_mask);
  for (int signal : kRestoredSignals) sigaction(signal, &action, nullptr);
  std::atexit(RestoreTerminalState);
}

}  // namespace okb
