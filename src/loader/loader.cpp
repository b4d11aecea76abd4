// The loader: the steps before the interpreter starts (its own options, the refusal inside a
// SHELL, asking for the program disk back).
#include "loader/loader.h"

#include <cctype>

#include "base/dos_services.h"
#include "base/machine_layer.h"

namespace okb {

namespace {

constexpr unsigned kLargestNumber = 65535;
constexpr int kCtrlC = 0x03;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A number at `at`: decimal digits, or &H and hex digits, or &O and octal digits. It ends at
// anything that is no digit of any base; a digit too large for its base, another letter after
// "&", or a value above 65535 is an error. `at` moves past it.
bool ReadNumber(const std::string& text, size_t* at, unsigned* value) {
  unsigned base = 10;
  size_t i = *at;
  if (i < text.size() && text[i] == '&') {
    char letter = i + 1 < text.size() ? static_cast<char>(std::toupper(text[i + 1])) : 0;
    if (letter == 'H') {
      base = 16;
    } else if (letter == 'O') {
      base = 8;
    } else {
      return false;
    }
    i += 2;
  }
  unsigned number = 0;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i]);
    if (digit < 0) break;
    if (static_cast<unsigned>(digit) >= base) return false;
    number = number * base + static_cast<unsigned>(digit);
    if (number > kLargestNumber) return false;
  }
  *at = i;
  *value = number;
  return true;
}

// The BIOS teletype of the prompt: the screen, and standard output when that is not the
// console.
class Teletype {
 public:
  explicit Teletype(MachineLayer& machine) : machine_(machine) {}

  void Write(const std::string& text) {
    for (char c : text) Put(static_cast<uint8_t>(c));
    machine_.MachSetCursor(row_, column_, true);
    if (!machine_.StdoutIsConsole()) machine_.FlushStdout();
  }

 private:
  void Put(uint8_t c) {
    if (!machine_.StdoutIsConsole() && c != '\r') machine_.MachStdoutWrite(&c, 1);
    if (c == '\r') {
      column_ = 1;
    } else if (c == '\n') {
      NextRow();
    } else {
      machine_.MachWriteScreenChar(c, kAttribute, row_, column_);
      if (++column_ > machine_.ScreenColumns()) {
        column_ = 1;
        NextRow();
      }
    }
  }

  void NextRow() {
    if (row_ < machine_.ScreenRows()) {
      ++row_;
    } else {
      machine_.MachScrollRegion(1, machine_.ScreenRows(), true, kAttribute);
    }
  }

  static constexpr uint8_t kAttribute = 7;
  MachineLayer& machine_;
  int row_ = 1;
  int column_ = 1;
};

// The key the user strikes, after the keys typed ahead are thrown away; 0 for none at all.
int StrikeKey(MachineLayer& machine) {
  if (!machine.StdinIsConsole()) {
    int c = machine.MachStdinRead();
    return c < 0 ? 0 : c;
  }
  machine.DiscardPendingKeys();
  KeyCode key = machine.WaitForKey();
  if (key == kBreakKey) return kCtrlC;
  uint8_t bytes[2];
  int count = machine.MachKeyToString(key, bytes);
  return count == 0 ? 0 : bytes[0];
}

}  // namespace

bool TakeLoaderOptions(std::string* tail, char switchCharacter, LoaderOptions* options) {
  std::string kept;
  const std::string& text = *tail;
  for (size_t i = 0; i < text.size();) {
    char letter = i + 1 < text.size() ? static_cast<char>(std::toupper(text[i + 1])) : 0;
    bool load =
        text[i] == switchCharacter && letter == 'P' && i + 2 < text.size() && text[i + 2] == ':';
    bool full = text[i] == switchCharacter && letter == 'G';
    if (!load && !full) {
      kept += text[i++];
      continue;
    }
    i += load ? 3 : 2;
    unsigned value = 0;
    if (!ReadNumber(text, &i, &value)) return false;
    // A number after -g counts only when -p: is given as well.
    if (load) {
      options->loadSegmentGiven = true;
      options->loadSegment = value;
    } else {
      options->fullScreen = true;
      if (options->loadSegmentGiven) options->loadSegment = value;
    }
  }
  *tail = kept;
  return true;
}

bool AskForProgramDisk(MachineLayer& machine, DosServices& dos, const std::string& record) {
  if (record.size() < 2) return true;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(record[0])));
  std::string wanted = record;
  wanted[0] = letter;
  int drive = letter - 'A' + 1;
  Teletype screen(machine);
  for (;;) {
    screen.Write(std::string("\r\n\r\nReplace the disk on ") + letter + ": drive and    " +
                 "\r\nstrike any key when ready    ");
    int key = StrikeKey(machine);
    if (key == 0 || key == kCtrlC) return false;
    std::string directory;
    if (dos.GetCurrentDirectory(drive, &directory) != kDosOk) continue;
    if (std::string(1, letter) + ":" + directory == wanted) return true;
    // The record's path starts at the root, whatever the drive's current directory is.
    int error = dos.ChangeDirectory(wanted.substr(0, 2) + "\\" + wanted.substr(2));
    if (error == kDosOk) return true;
    if (error == kDosPathNotFound)
      screen.Write("\r\n\r\nPath not found, return to the previous disk\r\n");
  }
}

}  // namespace okb
