#include "host/host_options.h"

#include <filesystem>

#include "core/startup.h"

namespace okb {
namespace {

bool TakeValue(const std::string& argument, const char* name, std::string& value) {
  std::string prefix = std::string(name) + "=";
  if (argument.compare(0, prefix.size(), prefix) != 0) return false;
  value = argument.substr(prefix.size());
  return true;
}

bool ParseUi(const std::string& value, UiChoice& ui) {
  if (value == "tty") {
    ui = UiChoice::kTerminal;
  } else if (value == "stdio") {
    ui = UiChoice::kHeadless;
  } else if (value == "window") {
    ui = UiChoice::kWindow;
  } else {
    return false;
  }
  return true;
}

// "C:/some/dir" or "C:some/dir": a drive letter, a colon, an existing folder.
bool ParseDrive(const std::string& value, DriveMount& mount, std::string& message) {
  if (value.size() < 3 || value[1] != ':' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    message = "--drive needs a drive letter, a colon and a folder, as in --drive=D:/games";
    return false;
  }
  mount.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
  mount.folder = value.substr(2);
  std::error_code error;
  if (!std::filesystem::is_directory(mount.folder, error)) {
    message = "--drive: no such folder: " + mount.folder;
    return false;
  }
  return true;
}

}  // namespace

HostRequest ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& message) {
  // The interpreter reads its command tail as DOS gave it: the program name first, then the
  // options. On this command line the options may also come before the name.
  std::string name, switches;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument.compare(0, 2, "--") != 0) {
      std::string& part = argument[0] == '-' ? switches : name;
      part += ' ';
      part += argument;
      continue;
    }
    std::string value;
    if (argument == "--help") return HostRequest::kHelp;
    if (argument == "--version") return HostRequest::kVersion;
    if (TakeValue(argument, "--ui", value)) {
      if (!ParseUi(value, options.ui)) {
        message = "--ui must be tty, stdio or window, not '" + value + "'";
        return HostRequest::kMistake;
      }
    } else if (TakeValue(argument, "--drive", value)) {
      DriveMount mount;
      if (!ParseDrive(value, mount, message)) return HostRequest::kMistake;
      options.drives.push_back(mount);
    } else if (TakeValue(argument, "--dump-screen", value) && !value.empty()) {
      options.dumpScreenPath = value;
    } else {
      message = "unknown option '" + argument + "' (try --help)";
      return HostRequest::kMistake;
    }
  }
  std::string tail = name + switches;
  if (tail.size() > kLongestCommandTail) {
    message =
        "the command line is longer than " + std::to_string(kLongestCommandTail) + " characters";
    return HostRequest::kMistake;
  }
  options.commandTail = tail;
  return HostRequest::kRun;
}

std::string HostUsageText() {
  return "Usage: okbasic [PROGRAM] [-s:N] [-c:N] [-f:N] [-i] [-m:[TOP][,BLOCK]] [-d] "
         "[HOST OPTIONS]\n"
         "\n"
         "Interpreter options (numbers are decimal, &H hex or &O octal):\n"
         "  -s:N        largest record length of random files (default 128)\n"
         "  -c:N        receive buffer size of the serial ports\n"
         "  -f:N        number of files open at once (default 3)\n"
         "  -i          create file blocks only when files are opened\n"
         "  -m:TOP,N    highest data-area address, data block size in paragraphs\n"
         "  -d          double-precision SQR, SIN, COS, TAN, ATN, LOG, EXP and ^\n"
         "\n"
         "Host options:\n"
         "  --ui=tty|stdio|window   the front end (default: tty on a terminal, else stdio)\n"
         "  --drive=X:FOLDER        mount a host folder as drive X (C: is the current folder)\n"
         "  --dump-screen=FILE      write the final text screen to FILE as UTF-8\n"
         "  --help, --version\n"
         "\n"
         "Ctrl+C (the PC's Ctrl+Break) stops a running program; SYSTEM leaves okbasic, as does\n"
         "the end of redirected input. The terminal has no Pause or printer-echo key.\n";
}

}  // namespace okb
