// The command line: host options, drive mounts and the interpreter's command tail.
#include "host/host_options.h"

#include <filesystem>

#include "base/fixed_variables.h"

namespace okb {
namespace {

// Matches only when the equals sign is there, so a bare "--ui" does not match, while "--ui="
// matches with an empty value that the caller has to judge. Without a match `value` is left as it
// was, which lets the caller try one name after another with the same variable.
bool TakeValue(const std::string& argument, const char* name, std::string& value) {
  std::string prefix = std::string(name) + "=";
  if (argument.compare(0, prefix.size(), prefix) != 0) return false;
  value = argument.substr(prefix.size());
  return true;
}

// There is no spelling for kAuto: it stays in force only when --ui is not given. On failure `ui`
// keeps its earlier value.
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
  // The length test comes first so that both indexes are valid, and it also refuses "D:" with no
  // folder. The casts matter because std::isalpha is undefined for negative char values.
  if (value.size() < 3 || value[1] != ':' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    message = "--drive needs a drive letter, a colon and a folder, as in --drive=D:/games";
    return false;
  }
  mount.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
  // Everything after the colon is the folder, so "D:/games" gives the absolute "/games" and
  // "D:games" gives "games", relative to the directory okbasic was started in.
  mount.folder = value.substr(2);
  // With an error_code the lookup reports trouble by returning false instead of throwing, so an
  // unreadable path ends in the same message as an absent one.
  std::error_code error;
  if (!std::filesystem::is_directory(mount.folder, error)) {
    message = "--drive: no such folder: " + mount.folder;
    return false;
  }
  return true;
}

// --lpt1..3 and --com1..4: the number of the device the argument names, 0 for none.
int DeviceNumber(const std::string& argument, const char* prefix, int last) {
  // For "--lpt2=x" the prefix is 5 characters long, the digit is at index 5 and the equals sign at
  // 6; the size test guarantees that both exist. A character that is no digit gives a number
  // outside 1..last and is refused with the rest.
  size_t length = std::string(prefix).size();
  if (argument.compare(0, length, prefix) != 0 || argument.size() < length + 2) return 0;
  int number = argument[length] - '0';
  if (number < 1 || number > last || argument[length + 1] != '=') return 0;
  return number;
}

// Checks the form only and opens nothing. Text that is neither tcp:, listen: nor empty passes as
// it is, to be taken later as "pty" or a device path, so a mistyped device name is not noticed
// here. MakeLine relies on these checks when it splits and converts the value.
bool CheckSerialLine(const std::string& value, std::string& message) {
  if (value.compare(0, 4, "tcp:") == 0) {
    size_t colon = value.rfind(':');
    // In "tcp:2323" the last colon is the one at index 3, and in "tcp::23" it is at 4, which
    // leaves an empty host; both are refused. The second test refuses a value that ends in the
    // colon, where the port would be empty.
    if (colon <= 4 || colon + 1 >= value.size()) {
      message = "--com: tcp needs a host and a port, as in tcp:127.0.0.1:2323";
      return false;
    }
  } else if (value.compare(0, 7, "listen:") == 0) {
    std::string port = value.substr(7);
    // The order protects std::stoi, which throws on text without digits and on overflow: it runs
    // only once the port is known to be one to five digits. 99999 gets that far and is then
    // refused by the range test.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != port.npos ||
        std::stoi(port) < 1 || std::stoi(port) > 65535) {
      message = "--com: listen needs a port number 1-65535, as in listen:2323";
      return false;
    }
  } else if (value.empty()) {
    message = "--com needs a serial device, tcp:HOST:PORT, listen:PORT or pty";
    return false;
  }
  return true;
}

// Both spellings of "tokenised" are accepted, though the messages and the usage text show just
// one.
bool ParseForm(const std::string& value, HostOptions::ToolForm& form) {
  if (value == "ascii") {
    form = HostOptions::ToolForm::kAscii;
  } else if (value == "tokenised" || value == "tokenized") {
    form = HostOptions::ToolForm::kTokenised;
  } else if (value == "protected") {
    form = HostOptions::ToolForm::kProtected;
  } else {
    return false;
  }
  return true;
}

// "wav:" without a file name is refused. `wavPath` is set only together with kWav, and a later
// --audio=none leaves the path behind, so `audio` has to be consulted before the path is used.
bool ParseAudio(const std::string& value, HostOptions& options) {
  static const std::string kWavPrefix = "wav:";
  if (value == "sdl") {
    options.audio = AudioChoice::kSdl;
  } else if (value == "none") {
    options.audio = AudioChoice::kNone;
  } else if (value.compare(0, kWavPrefix.size(), kWavPrefix) == 0 &&
             value.size() > kWavPrefix.size()) {
    options.audio = AudioChoice::kWav;
    options.wavPath = value.substr(kWavPrefix.size());
  } else {
    return false;
  }
  return true;
}

// --list takes one file and --convert two; --unprotect and --utf8 only go with them.
HostRequest CheckProgramFileTool(const HostOptions& options, bool convert, std::string& message) {
  // The file counts include every argument that does not begin with "--", interpreter switches
  // too: "--list GAME.BAS -d" counts as two files and is a mistake.
  if (options.listProgram && convert) {
    message = "--list and --convert do not go together";
  } else if (options.listProgram && options.toolFiles.size() != 1) {
    message = "--list takes one program file";
  } else if (convert && options.toolFiles.size() != 2) {
    message = "--convert takes the program file and the file to write";
  } else if (options.utf8 && !options.listProgram && !convert) {
    message = "--utf8 goes with --list or --convert";
  } else if (options.unprotect && !options.listProgram && !convert) {
    message = "--unprotect goes with --list or --convert";
  } else {
    // Reached when the combination is consistent. With neither tool asked for, the collected files
    // are of no interest and the interpreter is to run.
    return options.listProgram || convert ? HostRequest::kProgramFileTool : HostRequest::kRun;
  }
  return HostRequest::kMistake;
}

}  // namespace

// One pass over argv sorts the arguments, then the checks that need the whole line follow. A
// repeated option overwrites its earlier value, except --drive, which adds a mount each time. The
// pass returns at the first mistake, --help or --version, so `options` may be partly filled unless
// the result is kRun or kProgramFileTool.
HostRequest ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& message) {
  // The interpreter reads its command tail as DOS gave it: the program name first, then the
  // options. On this command line the options may also come before the name.
  std::string name, switches;
  // Kept apart from `convertTo`, whose default is already a real form (kAscii) and so cannot show
  // whether --convert was given.
  bool convert = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument.compare(0, 2, "--") != 0) {
      // "-f:5 GAME -d" collects " GAME" in `name` and " -f:5 -d" in `switches`, so the tail
      // becomes " GAME -f:5 -d". Each part starts with a space, which the window title below
      // counts on.
      std::string& part = argument[0] == '-' ? switches : name;
      part += ' ';
      part += argument;
      // Recorded in any case, because --list or --convert may still follow later on the line.
      options.toolFiles.push_back(argument);
      continue;
    }
    std::string value;
    if (argument == "--help") return HostRequest::kHelp;
    if (argument == "--version") return HostRequest::kVersion;
    if (argument == "--no-shell") {
      options.noShell = true;
      continue;
    }
    if (argument == "--no-decode") {
      options.noDecode = true;
      continue;
    }
    if (TakeValue(argument, "--ui", value)) {
      if (!ParseUi(value, options.ui)) {
        message = "--ui must be tty, stdio or window, not '" + value + "'";
        return HostRequest::kMistake;
      }
    } else if (TakeValue(argument, "--scale", value)) {
      // A single character is compared, so no number has to be parsed and "0", "10" and "" are all
      // refused.
      if (value.size() != 1 || value[0] < '1' || value[0] > '8') {
        message = "--scale must be a whole number from 1 to 8, not '" + value + "'";
        return HostRequest::kMistake;
      }
      options.window.scale = value[0] - '0';
    } else if (TakeValue(argument, "--drive", value)) {
      DriveMount mount;
      if (!ParseDrive(value, mount, message)) return HostRequest::kMistake;
      options.drives.push_back(mount);
    } else if (TakeValue(argument, "--dump-screen", value) && !value.empty()) {
      options.dumpScreenPath = value;
    } else if (TakeValue(argument, "--return-to", value)) {
      // Unlike --drive, "C:" alone is accepted, and the folder is not looked up.
      if (value.size() < 2 || value[1] != ':' ||
          !std::isalpha(static_cast<unsigned char>(value[0]))) {
        message =
            "--return-to needs a drive letter, a colon and a folder, as in --return-to=C:GAMES";
        return HostRequest::kMistake;
      }
      options.returnTo = value;
    } else if (int printer = DeviceNumber(argument, "--lpt", 3); printer != 0) {
      // The prefix, the digit and the equals sign make 7 characters, for --com below as well.
      value = argument.substr(7);
      // An empty value has to be refused because an empty entry in `printers` means the default
      // file, and a lone '|' names no command.
      if (value.empty() || value == "|") {
        message = "--lpt needs a file or |COMMAND, as in --lpt1=print.txt or --lpt1='|lp'";
        return HostRequest::kMistake;
      }
      options.printers[printer - 1] = value;
    } else if (int port = DeviceNumber(argument, "--com", 4); port != 0) {
      value = argument.substr(7);
      if (!CheckSerialLine(value, message)) return HostRequest::kMistake;
      options.serialPorts[port - 1] = value;
    } else if (TakeValue(argument, "--screenshot", value) && !value.empty()) {
      options.screenshotPath = value;
    } else if (argument == "--list") {
      options.listProgram = true;
    } else if (TakeValue(argument, "--convert", value)) {
      if (!ParseForm(value, options.convertTo)) {
        message = "--convert must be ascii, tokenised or protected, not '" + value + "'";
        return HostRequest::kMistake;
      }
      convert = true;
    } else if (argument == "--unprotect") {
      options.unprotect = true;
    } else if (argument == "--utf8") {
      options.utf8 = true;
    } else if (TakeValue(argument, "--audio", value)) {
      if (!ParseAudio(value, options)) {
        message = "--audio must be sdl, none or wav:FILE, not '" + value + "'";
        return HostRequest::kMistake;
      }
    } else if (TakeValue(argument, "--clock", value)) {
      if (value != "real" && value != "virtual") {
        message = "--clock must be real or virtual, not '" + value + "'";
        return HostRequest::kMistake;
      }
      options.virtualClock = value == "virtual";
    } else {
      message = "unknown option '" + argument + "' (try --help)";
      return HostRequest::kMistake;
    }
  }
  // Can only be checked after the loop, since the options may come in any order. A tool request
  // returns before the command tail is built or its length tested.
  HostRequest tool = CheckProgramFileTool(options, convert, message);
  if (tool != HostRequest::kRun) return tool;
  std::string tail = name + switches;
  // The limit applies to the joined tail, including the leading space of each part; the long
  // options do not count.
  if (tail.size() > fv::kLongestCommandTail) {
    message = "the command line is longer than " + std::to_string(fv::kLongestCommandTail) +
              " characters";
    return HostRequest::kMistake;
  }
  options.commandTail = tail;
  // Drops the leading space. Without a program name the title stays at its default.
  if (!name.empty()) options.window.title = "okbasic - " + name.substr(1);
  return HostRequest::kRun;
}

// Nothing ties this text to ParseHostOptions, so an option, range or default changed there has to
// be changed here by hand. The quotes around |COMMAND are for the user's shell, which would
// otherwise take the bar as a pipe.
std::string HostUsageText() {
  return "Usage: okbasic [PROGRAM] [-s:N] [-c:N] [-f:N] [-i] [-m:[TOP][,BLOCK]] [-d] [-g] "
         "[-p:N] [HOST OPTIONS]\n"
         "       okbasic --list FILE [--unprotect] [--utf8]\n"
         "       okbasic --convert=ascii|tokenised|protected IN OUT [--unprotect] [--utf8]\n"
         "\n"
         "Interpreter options (numbers are decimal, &H hex or &O octal):\n"
         "  -s:N        largest record length of random files (default 128)\n"
         "  -c:N        receive buffer size of the serial ports\n"
         "  -f:N        number of files open at once (default 3)\n"
         "  -i          create file blocks only when files are opened\n"
         "  -m:TOP,N    highest data-area address, data block size in paragraphs\n"
         "  -d          double-precision SQR, SIN, COS, TAN, ATN, LOG, EXP and ^\n"
         "  -g          25 text lines, the function-key line sharing the last\n"
         "  -p:N        load segment (checked, no effect on this system)\n"
         "\n"
         "Host options:\n"
         "  --ui=tty|stdio|window   the front end (default: tty on a terminal, else stdio)\n"
         "  --scale=N               the window's first size, N times 672x504 (default 1)\n"
         "  --drive=X:FOLDER        mount a host folder as drive X (A:, B: and C: are the\n"
         "                          current folder, each with its own current directory)\n"
         "  --no-shell              refuse SHELL (\"Illegal function call\"); while SHELL is\n"
         "                          allowed a program can run any host command, so the\n"
         "                          drives are no sandbox\n"
         "  --no-decode             run every statement from its tokens (slower; for comparison)\n"
         "  --dump-screen=FILE      write the final text screen to FILE as UTF-8\n"
         "  --lpt1=FILE|'|COMMAND'  printer: append to FILE, or pipe each job to COMMAND\n"
         "                          (LPT2, LPT3 alike; default: LPTn.TXT on the current drive)\n"
         "  --com1=LINE             serial port: a device such as /dev/ttyUSB0, tcp:HOST:PORT,\n"
         "                          listen:PORT (one client on 127.0.0.1) or pty (COM2-COM4 "
         "alike)\n"
         "  --screenshot=FILE.png   write the final screen to FILE.png as an image\n"
         "  --return-to=D:PATH      ask for the disk of drive D (PATH its folder) before starting\n"
         "  --list FILE             print the program in FILE as LIST shows it (UTF-8 on a\n"
         "                          terminal or with --utf8)\n"
         "  --convert=ascii|tokenised|protected IN OUT\n"
         "                          write the program in IN to OUT as SAVE ,A / SAVE / SAVE ,P\n"
         "  --unprotect             with --list or --convert: read a protected program\n"
         "  --utf8                  with --convert: the text program in IN is UTF-8\n"
         "  --audio=sdl|none|wav:FILE  where sound goes (default: the audio device if one\n"
         "                          opens; with --clock=virtual none)\n"
         "  --clock=real|virtual    virtual time moves only with sound and 1 ms a statement\n"
         "  --help, --version\n"
         "\n"
         "Ctrl+C (the PC's Ctrl+Break) stops a running program; SYSTEM leaves okbasic, as does\n"
         "the end of redirected input. The terminal has no Pause or printer-echo key.\n";
}

}  // namespace okb
