// The fuzz targets' interpreter: started once per process and reset from a snapshot for every
// input, so that an input costs what it runs and not a start-up.
#include "fuzz_session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "core/data_area_check.h"
#include "core/error_trap.h"
#include "core/startup.h"
#include "core/statement_loop.h"
#include "files/file_io.h"
#include "host/headless_front_end.h"
#include "host/posix_dos_services.h"
#include "machine/machine.h"
#include "program/line_store.h"
#include "program/program_variables.h"
#include "program/tokenizer.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"

namespace okb::fuzz {

namespace fs = std::filesystem;

namespace {

// A long-running input (a loop typed in direct mode, a loaded program run) is broken after
// this long, as a person would press Ctrl+Break. Most such inputs would loop for ever (a
// loaded program's GOTO loop, an error handler whose counter a POKE broke) and show all they
// do within a few milliseconds; a longer wait made them most of the fuzzing time.
constexpr auto kBreakAfter = std::chrono::milliseconds(20);
constexpr size_t kLongestTypedLine = 255;
// The BIOS data area's screen width, which SCREEN and WIDTH keep up to date.
constexpr uint32_t kBiosScreenColumns = 0x44A;

// Presses the break key of the session that has been running for too long. One thread for the
// whole process; arming and disarming it per input is a lock and a notify.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Arm(Machine* machine) {
    std::lock_guard<std::mutex> lock(mutex_);
    machine_ = machine;
    pressed_ = false;
    since_ = std::chrono::steady_clock::now();
  }
  // Disarms; true when the break key was pressed since Arm.
  bool Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    machine_ = nullptr;
    bool pressed = pressed_;
    pressed_ = false;
    return pressed;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      wake_.wait_for(lock, kBreakAfter / 4);
      if (machine_ && std::chrono::steady_clock::now() - since_ > kBreakAfter) {
        machine_->PressBreakKey();
        pressed_ = true;
        since_ = std::chrono::steady_clock::now();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  Machine* machine_ = nullptr;
  bool pressed_ = false;
  std::chrono::steady_clock::time_point since_;
  bool stopping_ = false;
  std::thread thread_;
};

Watchdog& TheWatchdog() {
  static Watchdog watchdog;
  return watchdog;
}

// What of the interpreter lives outside the emulated memory and is not rebuilt per input.
struct InterpreterState {
  uint16_t textPointer;
  uint16_t stackPointer;
  ProgramState program;
  ExecState exec;
  ExprState expr;
  ConsoleState console;
  std::string longName;

  static InterpreterState Of(const Interp& in) {
    return {in.textPointer, in.stackPointer, in.program,       in.exec,
            in.expr,        in.console,      in.files.longName};
  }
  void RestoreInto(Interp& in) const {
    in.textPointer = textPointer;
    in.stackPointer = stackPointer;
    in.program = program;
    // The decoded-statement pools stay allocated from input to input (as in a long session);
    // a generation newer than any they were decoded in forgets them, as a change of program
    // text does.
    DecodedStatements decoded = std::move(in.exec.decoded);
    uint32_t generation = in.exec.decodeGeneration;
    in.exec = exec;
    in.exec.decoded = std::move(decoded);
    in.exec.decodeGeneration = generation;
    ForgetDecodedStatements(in.exec);
    in.expr = expr;
    in.console = console;
    in.files.longName = longName;
  }
};

// The process's one emulated PC and interpreter, and both as start-up left them. The clock is
// virtual, so that timers and sound waits depend on the statements run and not on the host.
class ThePc {
 public:
  ThePc()
      : machine_(std::make_unique<HeadlessFrontEnd>()), dos_(std::in_place), in_(machine_, *dos_) {
    machine_.SetClockMode(SystemClock::Mode::kVirtual);
    dos_->programsAllowed = false;
    try {
      PrepareInterpreter(in_, "");
    } catch (const InterpreterExit&) {
      std::abort();
    }
    // The console is the keyboard and the screen: an untrapped error returns to direct mode.
    in_.mem.SetByte(fv::StdinRedirected, 0);
    in_.mem.SetByte(fv::StdoutRedirected, 0);
    in_.exec.checkDataArea = true;
    memory_.assign(machine_.memory(), machine_.memory() + MachineLayer::kMemorySize);
    state_ = InterpreterState::Of(in_);
  }

  Machine& machine() { return machine_; }

  Interp& Reset() {
    ResetScreenMode();
    std::memcpy(machine_.memory(), memory_.data(), memory_.size());
    state_.RestoreInto(in_);
    // A fresh set of drives: no handle left open, every current directory the root, the
    // clock as the host's. The interpreter's reference stays valid: same object, same place.
    dos_.emplace();
    dos_->programsAllowed = false;
    machine_.MachSoundOff();
    machine_.DiscardPendingKeys();
    EmptyCurrentFolder();
    return in_;
  }

 private:
  // The text mode of start-up, 80 columns, before the memory (whose BIOS data area says so)
  // comes back.
  void ResetScreenMode() {
    if (machine_.MachIsTextMode() && machine_.memory()[kBiosScreenColumns] == 80) return;
    MachParameterList textMode;
    textMode.count = 2;
    textMode.given[0] = textMode.given[1] = true;
    textMode.value[1] = 1;
    bool changed = false;
    machine_.MachScreenMode(textMode, &changed);
    machine_.MachWidth(80, 0);
    machine_.MachPaletteReset();
  }

  static void EmptyCurrentFolder() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(".", error))
      fs::remove_all(entry.path(), error);
  }

  Machine machine_;
  std::optional<PosixDosServices> dos_;
  Interp in_;
  std::vector<uint8_t> memory_;
  InterpreterState state_;
};

ThePc& TheOnePc() {
  static ThePc pc;
  return pc;
}

// Scratch folders are named okb-fuzz-PID-XXXXXX. A process that dies by a finding's abort, a
// timeout or a kill never runs its atexit, so each start removes the folders of processes
// that no longer exist.
void RemoveFoldersOfEndedProcesses(const char* parent) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
    std::string name = entry.path().filename().string();
    constexpr std::string_view kPrefix = "okb-fuzz-";
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    long pid = std::strtol(name.c_str() + kPrefix.size(), nullptr, 10);
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      fs::remove_all(entry.path(), error);
  }
}

char* MakeScratchFolder(const char* parent) {
  RemoveFoldersOfEndedProcesses(parent);
  static std::string path;
  path = std::string(parent) + "/okb-fuzz-" + std::to_string(getpid()) + "-XXXXXX";
  return mkdtemp(path.data());
}

}  // namespace

void PrepareFuzzProcess() {
  // In memory where there is such a folder: saves reach the disk, and inputs save a lot.
  static char* folder = MakeScratchFolder("/dev/shm");
  if (!folder) folder = MakeScratchFolder("/tmp");
  if (!folder || chdir(folder) != 0) std::abort();
  std::atexit([] {
    std::error_code error;
    fs::remove_all(folder, error);
  });
  int nothing = open("/dev/null", O_RDWR);
  dup2(nothing, STDIN_FILENO);
  dup2(nothing, STDOUT_FILENO);
  close(nothing);
  TheWatchdog();
  TheOnePc();
}

FuzzSession::FuzzSession() : in_(TheOnePc().Reset()) {
  TheWatchdog().Arm(&TheOnePc().machine());
}

FuzzSession::~FuzzSession() {
  TheWatchdog().Disarm();
}

bool FuzzSession::Broken() {
  return TheWatchdog().Disarm();
}

namespace {

// What direct mode does with a typed line: stores a numbered one, runs any other.
void EnterTyped(Interp& in, std::string_view line) {
  size_t digits = 0;
  while (digits < line.size() && digits < 5 && line[digits] >= '0' && line[digits] <= '9') ++digits;
  size_t textStart =
      digits > 0 && digits < line.size() && line[digits] == ' ' ? digits + 1 : digits;
  std::string_view text = line.substr(textStart);
  uint8_t* buffer = in.mem.At(fv::LineInputBuffer);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  uint16_t length = CrunchLine(in, fv::LineInputBuffer);
  if (digits > 0) {
    unsigned long number = std::stoul(std::string(line.substr(0, digits)));
    if (number <= kHighestLineNumber) StoreProgramLine(in, static_cast<uint16_t>(number), length);
  } else {
    in.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
    RunStatements(in);
  }
}

// Runs `step`, and on an error what the direct-mode loop runs: the program's error handler
// while one is on (which may raise errors of its own), or the message.
template <typename Step>
void WithErrorHandling(Interp& in, Step step) {
  try {
    step();
  } catch (const BasicError& error) {
    uint8_t number = error.number;
    while (HandleError(in, number)) {
      try {
        RunStatements(in);
        return;
      } catch (const BasicError& next) {
        number = next.number;
      }
    }
  }
}

// What the "Ok" prompt does before it shows: ends the statement's console and printer output
// and closes the file LOAD, SAVE, MERGE or RUN had open.
void CleanUpBeforePrompt(Interp& in) {
  ConsoleEnsureLineStart(in);
  EndIoStatement(in);
  CloseFile(in, 0);
  EndPrinterLine(in);
}

}  // namespace

bool FuzzSession::Enter(std::string_view line) {
  line = line.substr(0, std::min({line.size(), kLongestTypedLine, line.find_first_of('\0'),
                                  line.find_first_of("\r\n")}));
  return Run(line, [&] { EnterTyped(in_, line); });
}

bool FuzzSession::RunDirectModeBuffer() {
  return Run("(token text)", [&] {
    in_.textPointer = fv::DirectModeColon;
    in_.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
    RunStatements(in_);
  });
}

template <typename Step>
bool FuzzSession::Run(std::string_view what, Step step) {
  if (ended_) return false;
  try {
    WithErrorHandling(in_, step);
    WithErrorHandling(in_, [&] { CleanUpBeforePrompt(in_); });
  } catch (const InterpreterExit&) {
    ended_ = true;
  }
  if (in_.exec.checkDataArea) {
    std::string fault = CheckDataArea(in_);
    if (!fault.empty()) {
      std::fprintf(stderr, "data area broken after \"%.*s\": %s\n", static_cast<int>(what.size()),
                   what.data(), fault.c_str());
      std::abort();
    }
  }
  return !ended_;
}

void FuzzSession::EnterAll(std::string_view lines) {
  while (!lines.empty()) {
    size_t end = lines.find('\n');
    if (!Enter(lines.substr(0, end))) return;
    if (end == std::string_view::npos) return;
    lines.remove_prefix(end + 1);
  }
}

void FuzzSession::PutFile(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FuzzSession::FileExists(const std::string& name) {
  std::error_code error;
  return fs::exists(name, error);
}

}  // namespace okb::fuzz
