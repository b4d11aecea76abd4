// Child processes for whole interpreter sessions: one fork per session, standard input from a
// file, standard output discarded, an alarm for hangs.
#include "isolated_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "base/errors.h"
#include "base/interp.h"
#include "core/startup.h"
#include "host/front_end_factory.h"
#include "host/posix_dos_services.h"
#include "machine/machine.h"

namespace okb::fuzz {

namespace fs = std::filesystem;

namespace {

// Exit codes of the child that mean something other than a clean end.
constexpr int kHostException = 3;
constexpr int kSetupFailed = 4;

// Runs in the forked child and leaves only through _exit, so the parent's atexit handlers and
// copied output buffers are not run or flushed a second time.
[[noreturn]] void RunSession(const fs::path& folder, unsigned seconds) {
  // SIGALRM's default action kills the process, which Judge reports as a hang.
  alarm(seconds);
  // Opened before the chdir, after which a relative `folder` would no longer resolve.
  int input = open((folder / ".keys").c_str(), O_RDONLY);
  int nothing = open("/dev/null", O_WRONLY);
  if (input < 0 || nothing < 0 || chdir(folder.c_str()) != 0) _exit(kSetupFailed);
  dup2(input, STDIN_FILENO);
  dup2(nothing, STDOUT_FILENO);
  close(input);
  close(nothing);
  try {
    Machine machine(MakeFrontEnd(UiChoice::kAuto));
    PosixDosServices dos;
    Interp interp(machine, dos);
    try {
      // InterpreterExit is the normal end of a session; an exception of another type reaches the
      // outer catch and becomes exit code 3.
      StartInterpreter(interp, "");
    } catch (const InterpreterExit&) {
    }
    machine.MachShutdown();
  } catch (...) {
    _exit(kHostException);
  }
  _exit(0);
}

IsolatedOutcome Judge(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, ""};
  // Tested before the general signal case, which would otherwise report a timeout as a plain
  // signal number.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return {false, "hang"};
  if (WIFSIGNALED(status)) return {false, "signal " + std::to_string(WTERMSIG(status))};
  int code = WEXITSTATUS(status);
  if (code == kHostException) return {false, "host exception"};
  return {false, "exit " + std::to_string(code)};
}

void Empty(const fs::path& folder) {
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder);
}

}  // namespace

std::vector<IsolatedOutcome> RunIsolated(const std::vector<IsolatedSession>& sessions,
                                         const std::string& scratch, int parallel) {
  std::vector<IsolatedOutcome> outcomes(sessions.size());
  std::map<pid_t, std::pair<size_t, int>> running;  // pid -> session, slot
  std::vector<int> freeSlots;
  // Pushed from the highest down, so that slot 0 is taken first from the back.
  for (int slot = parallel - 1; slot >= 0; --slot) freeSlots.push_back(slot);
  size_t next = 0;
  // Output still buffered at the fork would be copied into the children, which could write it
  // again.
  std::fflush(nullptr);
  while (next < sessions.size() || !running.empty()) {
    while (next < sessions.size() && !freeSlots.empty()) {
      int slot = freeSlots.back();
      freeSlots.pop_back();
      fs::path folder = fs::path(scratch) / ("slot" + std::to_string(slot));
      Empty(folder);
      std::ofstream(folder / ".keys", std::ios::binary) << sessions[next].keys;
      pid_t child = fork();
      if (child == 0) RunSession(folder, sessions[next].seconds);
      // A failed fork is recorded as that session's outcome and not retried; its slot goes
      // straight back.
      if (child < 0) {
        outcomes[next] = {false, "fork failed"};
        freeSlots.push_back(slot);
      } else {
        running[child] = {next, slot};
      }
      ++next;
    }
    int status = 0;
    pid_t done = waitpid(-1, &status, 0);
    // With no child left to wait for, the loop ends, and sessions without a verdict keep the
    // default outcome, which is not clean.
    if (done < 0) break;
    auto it = running.find(done);
    if (it == running.end()) continue;
    outcomes[it->second.first] = Judge(status);
    // A slot is free only once its child has ended, so Empty never clears the folder of a running
    // session.
    freeSlots.push_back(it->second.second);
    running.erase(it);
  }
  return outcomes;
}

}  // namespace okb::fuzz
