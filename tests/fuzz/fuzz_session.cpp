// The fuzz targets' interpreter: built anew for every input so that each finding reproduces
// from its input alone.
#include "fuzz_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "core/startup.h"
#include "core/statement_loop.h"
#include "host/headless_front_end.h"
#include "program/line_store.h"
#include "program/tokenizer.h"
#include "screen/console_variables.h"

namespace okb::fuzz {

namespace fs = std::filesystem;

namespace {

// A long-running input (a loop typed in direct mode, a loaded program run) is broken after
// this long, as a person would press Ctrl+Break.
constexpr auto kBreakAfter = std::chrono::milliseconds(250);
constexpr size_t kLongestTypedLine = 255;

// Presses the break key of the session that has been running for too long.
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
    wake_.notify_all();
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

// The one emulated PC, and its memory as it was built.
struct ThePc {
  Machine machine{std::make_unique<HeadlessFrontEnd>()};
  std::vector<uint8_t> snapshot{machine.memory(), machine.memory() + MachineLayer::kMemorySize};
};

Machine& FreshMachine() {
  static ThePc pc;
  std::memcpy(pc.machine.memory(), pc.snapshot.data(), pc.snapshot.size());
  pc.machine.DiscardPendingKeys();
  return pc.machine;
}

void EmptyCurrentFolder() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(".", error))
    fs::remove_all(entry.path(), error);
}

}  // namespace

void PrepareFuzzProcess() {
  // In memory where there is such a folder: saves reach the disk, and inputs save a lot.
  static char inMemory[] = "/dev/shm/okb-fuzz-XXXXXX";
  static char onDisk[] = "/tmp/okb-fuzz-XXXXXX";
  static char* folder = mkdtemp(inMemory) ? inMemory : mkdtemp(onDisk);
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
}

FuzzSession::FuzzSession() : machine_(FreshMachine()), interp_(machine_, dos_) {
  EmptyCurrentFolder();
  dos_.programsAllowed = false;
  try {
    PrepareInterpreter(interp_, "");
  } catch (const InterpreterExit&) {
    ended_ = true;
  }
  // The console is the keyboard and the screen: an untrapped error returns to direct mode.
  interp_.mem.SetByte(fv::StdinRedirected, 0);
  interp_.mem.SetByte(fv::StdoutRedirected, 0);
  TheWatchdog().Arm(&machine_);
}

FuzzSession::~FuzzSession() {
  TheWatchdog().Disarm();
}

bool FuzzSession::Broken() {
  return TheWatchdog().Disarm();
}

bool FuzzSession::Enter(std::string_view line) {
  if (ended_) return false;
  line = line.substr(0, std::min({line.size(), kLongestTypedLine, line.find_first_of('\0'),
                                  line.find_first_of("\r\n")}));
  size_t digits = 0;
  while (digits < line.size() && digits < 5 && line[digits] >= '0' && line[digits] <= '9') ++digits;
  size_t textStart =
      digits > 0 && digits < line.size() && line[digits] == ' ' ? digits + 1 : digits;
  std::string_view text = line.substr(textStart);
  uint8_t* buffer = interp_.mem.At(fv::LineInputBuffer);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  try {
    uint16_t length = CrunchLine(interp_, fv::LineInputBuffer);
    if (digits > 0) {
      unsigned long number = std::stoul(std::string(line.substr(0, digits)));
      if (number > kHighestLineNumber) return true;
      StoreProgramLine(interp_, static_cast<uint16_t>(number), length);
    } else {
      interp_.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
      RunStatements(interp_);
    }
  } catch (const BasicError&) {
  } catch (const InterpreterExit&) {
    ended_ = true;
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
