// FILES, NAME, KILL, CHDIR, MKDIR, RMDIR, SHELL, ENVIRON, DATE$, TIME$, IOCTL and ERDEV.
#include "files/dos_statements.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/dos_services.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/function_table.h"
#include "expr/string_space.h"
#include "files/disk_file.h"
#include "files/dos_errors.h"
#include "files/file_blocks.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/file_numbers.h"
#include "files/file_variables.h"
#include "files/file_words.h"
#include "number/accumulator.h"
#include "number/number_text.h"
#include "program/char_fetch.h"
#include "program/tokens.h"
#include "screen/console_output.h"

namespace okb {

namespace {

// A SHELL command and the "/C " before it must fit a DOS command tail.
constexpr size_t kShellCommandLimit = 128;
// Eight characters of name, four of dot and extension, and five for the directory mark or blanks.
constexpr int kFilesEntryWidth = 17;
// The most a DOS free-space call reports: 65535 free clusters of 64 sectors of 512 bytes. A
// larger host disk shows this figure, as it would have on the old machine.
constexpr uint64_t kLargestFreeSpaceShown = 65535ull * 64 * 512;

// The characters of a string expression; its temporary is released at once.
std::string EvaluateText(Interp& in) {
  uint16_t descriptor = EvaluateString(in);
  const DataArea& m = in.mem;
  // The descriptor holds a length byte and then the address of the characters. They are copied out
  // before the release, after which the string space may be used again.
  std::string text(reinterpret_cast<const char*>(m.At(m.Word(descriptor + 1))), m.Byte(descriptor));
  ReleaseTemporary(in, descriptor);
  return text;
}

// The pointer belongs to `text` and lasts no longer than that string does.
const uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

std::string DosPath(Interp& in) {
  return std::string(reinterpret_cast<const char*>(in.mem.At(fv::DosPathBuffer)));
}

// Normalises a disk name of a DOS command (never with a default extension); a device name is
// "Device Unavailable" when `rejectDevice`, else "Bad file name". Returns the wildcard flag.
bool NormaliseDiskName(Interp& in, const std::string& name, bool rejectDevice) {
  auto length = static_cast<uint8_t>(name.size());
  // Parsing comes first because it tells a device from a disk name. The normalising step then
  // leaves its results in the shared path and name buffers, where DosPath and DiskNameOpen look
  // for them, so a second call replaces the first one's results.
  if (ParseFileSpec(in, Bytes(name), length) != kDiskDevice)
    RaiseError(in, rejectDevice ? kDeviceUnavailable : kBadFileName);
  return NormaliseFileName(in, Bytes(name), length, false);
}

// The folder part of the normalised path, up to and including its last separator.
std::string FolderOfPath(const std::string& path) {
  size_t split = path.find_last_of("\\/");
  // "A:\GAMES\X.BAS" gives "A:\GAMES\", and a path without a separator gives its first two
  // characters, the drive and colon. A found file's name can be added directly to either.
  return split == std::string::npos ? path.substr(0, 2) : path.substr(0, split + 1);
}

void WriteString(Interp& in, const std::string& text) {
  for (char c : text) WriteChar(in, static_cast<uint8_t>(c));
}

// Returns a host string as the function's result.
void ReturnText(Interp& in, const std::string& text) {
  // A BASIC string's length is kept in one byte, so a longer text has to be refused before the
  // cast below cuts it.
  if (text.size() > 255) RaiseError(in, kStringTooLong);
  uint16_t descriptor = MakeTemporaryString(in, Bytes(text), static_cast<uint8_t>(text.size()));
  SetAccumulatorString(in, descriptor);
}

std::string TwoDigits(int value) {
  // Keeps the last two digits: 7 gives "07" and 1987 gives "87", which FunctionDate relies on for
  // the year.
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// A run of decimal digits for DATE$ = and TIME$ =; "Illegal function call" when there is none
// or it passes 16 bits.
int ReadNumberField(Interp& in, const std::string& text, size_t* at) {
  if (*at >= text.size() || text[*at] < '0' || text[*at] > '9')
    RaiseError(in, kIllegalFunctionCall);
  uint32_t value = 0;
  while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') {
    value = value * 10 + (text[(*at)++] - '0');
    // Tested after each digit, so the value is at most 65535 before the next multiplication and
    // cannot overflow 32 bits however long the run is.
    if (value > 0xFFFF) RaiseError(in, kIllegalFunctionCall);
  }
  return static_cast<int>(value);
}

// The environment block's entries up to the empty one that ends it.
std::vector<std::string> EnvironmentEntries(const std::vector<uint8_t>& block) {
  std::vector<std::string> entries;
  size_t i = 0;
  while (i < block.size() && block[i] != 0) {
    size_t end = i;
    while (end < block.size() && block[end] != 0) ++end;
    entries.emplace_back(reinterpret_cast<const char*>(&block[i]), end - i);
    // Steps over the zero byte that ends the entry. If another zero follows, that is the empty
    // entry and the loop stops there.
    i = end + 1;
  }
  return entries;
}

void StoreEnvironment(std::vector<uint8_t>& block, const std::vector<std::string>& entries) {
  // Clearing the whole block supplies the zero after each entry and the empty entry at the end.
  // Nothing here checks the size, so the caller must make sure that the entries fit.
  std::fill(block.begin(), block.end(), 0);
  size_t i = 0;
  for (const std::string& entry : entries) {
    std::copy(entry.begin(), entry.end(), block.begin() + static_cast<std::ptrdiff_t>(i));
    i += entry.size() + 1;
  }
}

size_t EnvironmentBytes(const std::vector<std::string>& entries) {
  // Starts at 1 for the empty entry at the end. "A=1" and "B=2" need 4 bytes each with their
  // zeros, 9 in all.
  size_t used = 1;
  for (const std::string& entry : entries) used += entry.size() + 1;
  return used;
}

std::string EnvironmentValue(Interp& in, const std::string& name) {
  for (const std::string& entry : EnvironmentEntries(in.files.dos.environment())) {
    // The equals sign must follow the name directly, so "PATH" does not match "PATHX=1". Letter
    // case counts, and a name that is absent gives the same empty text as one without a value.
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
        entry[name.size()] == '=')
      return entry.substr(name.size() + 1);
  }
  return "";
}

// The block of IOCTL and IOCTL$: a file that is open, else "Bad file number".
uint16_t IoctlBlock(Interp& in, uint8_t number) {
  uint16_t block = OpenBlockOf(in, number);
  // Number 0 is refused even if a block is found for it, as it is not a file that a program
  // opened.
  if (number == 0 || block == 0) RaiseError(in, kBadFileNumber);
  return block;
}

char SwitchCharacter(Interp& in) {
  uint8_t c = in.mem.Byte(fv::SwitchCharacter);
  return c != 0 ? static_cast<char>(c) : '/';
}

[[noreturn]] void RaiseIoctlError(Interp& in, int error) {
  RaiseError(in, error == kDosInvalidData ? kDeviceFault : kIllegalFunctionCall);
}

}  // namespace

void StatementFiles(Interp& in) {
  DosServices& dos = in.files.dos;
  bool nameless = false;
  if (IsEndOfStatement(CurrentChar(in))) {
    NormaliseDiskName(in, "*.*", true);
  } else {
    std::string pattern = EvaluateText(in);
    NormaliseDiskName(in, pattern, true);
    // A drive or folder without a file name, such as "B:", is normalised a second time with "*.*"
    // added, so that everything in it is listed.
    if (NormalisedNameEmpty(in)) {
      nameless = true;
      NormaliseDiskName(in, pattern + "*.*", true);
    }
  }
  std::string path = DosPath(in);
  // The path starts with its drive letter, so "B:" gives 1. The directory and free-space calls
  // below count drives from 1 and get one more.
  int drive = path[0] - 'A';
  if (!nameless) {
    std::string current;
    dos.GetCurrentDirectory(drive + 1, &current);
    WriteString(in, std::string{path[0], ':', '\\'} + current);
  }
  NewLine(in);
  DosSearch search;
  DosFindResult entry;
  int error = dos.FindFirst(path, kDosDirectoryAttribute, &search, &entry);
  if (error == kDosCritical) RaiseCriticalError(in);
  if (error != kDosOk) RaiseError(in, kFileNotFound);
  do {
    // Splitting at position 0 puts "." and ".." wholly in the extension column, with eight blanks
    // before them. Otherwise "README.TXT" becomes "README" padded to eight and then ".TXT".
    size_t dot = entry.name == "." || entry.name == ".." ? 0 : entry.name.find('.');
    std::string base = entry.name.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : entry.name.substr(dot);
    base.resize(8, ' ');
    rest.resize(4, ' ');
    WriteString(in, base + rest + (entry.attribute == kDosDirectoryAttribute ? "<DIR>" : "     "));
    // Room is needed for a blank and one more whole entry. At width 80 the entries start at
    // columns 0, 18, 36 and 54; the fourth ends at 71, and 71 + 18 passes the width, so a new line
    // follows.
    if (CurrentFileColumn(in) + kFilesEntryWidth + 1 < CurrentFileWidth(in)) {
      WriteChar(in, ' ');
    } else {
      NewLine(in);
    }
  } while (dos.FindNext(&search, &entry) == kDosOk);
  // The last entry may already have ended its line, and a second line end would leave a blank one.
  if (CurrentFileColumn(in) != 0) NewLine(in);
  uint64_t free = 0;
  dos.FreeSpace(drive + 1, &free);
  // The figure goes through the accumulator because NumberToText formats the number held there. It
  // is cut to the limit first, so it fits in 32 bits.
  SetAccumulatorDouble(
      in,
      DoubleFromUnsigned(static_cast<uint32_t>(std::min<uint64_t>(free, kLargestFreeSpaceShown))));
  WriteText(in, reinterpret_cast<const char*>(in.mem.At(NumberToText(in))));
  WriteText(in, " Bytes free");
  NewLine(in);
  EndIoStatement(in);
}

void StatementKill(Interp& in) {
  DosServices& dos = in.files.dos;
  NormaliseDiskName(in, EvaluateText(in), false);
  std::string path = DosPath(in);
  // The path and folder are taken before the loop, because normalising each found name overwrites
  // the shared path buffer.
  std::string folder = FolderOfPath(path);
  DosSearch search;
  DosFindResult entry;
  int error = dos.FindFirst(path, 0, &search, &entry);
  if (error == kDosCritical) RaiseCriticalError(in);
  if (error == kDosPathNotFound) RaiseError(in, kPathNotFound);
  if (error != kDosOk) RaiseError(in, kFileNotFound);
  do {
    // Puts the found file's own name in the name buffer, since the pattern would not match any
    // open file. Files are checked one at a time, so those deleted before an open one is met stay
    // deleted.
    NormaliseDiskName(in, entry.name, false);
    if (DiskNameOpen(in, 0)) RaiseError(in, kFileAlreadyOpen);
    error = dos.Delete(folder + entry.name);
    if (error == kDosCritical) RaiseCriticalError(in);
    if (error == kDosAccessDenied) RaiseError(in, kPathFileAccessError);
  } while (dos.FindNext(&search, &entry) == kDosOk);
}

void StatementName(Interp& in) {
  DosServices& dos = in.files.dos;
  if (NormaliseDiskName(in, EvaluateText(in), false)) RaiseError(in, kBadFileName);
  if (DiskNameOpen(in, 0)) RaiseError(in, kFileAlreadyOpen);
  // Must be copied now, because normalising the second name reuses the same buffer.
  std::string oldPath = DosPath(in);
  int handle = 0;
  // Opening the old file is a test that it exists and can be read. It is closed again at once so
  // that the rename does not meet an open handle.
  int error = dos.Open(oldPath, DosAccess::kRead, &handle);
  if (error == kDosTooManyOpenFiles) RaiseError(in, kTooManyFiles);
  CheckFileCall(in, error);
  dos.Close(handle);
  ExpectWord(in, "AS");
  if (NormaliseDiskName(in, EvaluateText(in), false)) RaiseError(in, kBadFileName);
  if (DiskNameOpen(in, 0)) RaiseError(in, kFileAlreadyOpen);
  std::string newPath = DosPath(in);
  // Here a successful open is the failure: the new name is already taken. Any error lets the
  // statement go on to the rename, whose own result then decides.
  if (dos.Open(newPath, DosAccess::kRead, &handle) == kDosOk) {
    dos.Close(handle);
    RaiseError(in, kFileAlreadyExists);
  }
  error = dos.Rename(oldPath, newPath);
  if (error == kDosCritical) RaiseCriticalError(in);
  if (error == kDosNotSameDevice) RaiseError(in, kRenameAcrossDisks);
  if (error != kDosOk) RaiseError(in, kPathFileAccessError);
}

namespace {

// Holds the steps that CHDIR, MKDIR and RMDIR share; `call` is the one DOS operation in which they
// differ. It gets the normalised path and returns a DOS error code, which is turned into the
// directory errors.
template <typename Call>
void DirectoryStatement(Interp& in, Call call) {
  std::string path = EvaluateText(in);
  // An empty name is caught before normalising, so it gives the path error and not whatever the
  // name parser would raise.
  if (path.empty()) RaiseError(in, kPathNotFound);
  NormaliseDiskName(in, path, false);
  int error = call(in.files.dos, DosPath(in));
  if (error != kDosOk) RaiseDirectoryError(in, error);
}

}  // namespace

void StatementChdir(Interp& in) {
  DirectoryStatement(in,
                     [](DosServices& dos, const std::string& p) { return dos.ChangeDirectory(p); });
}

void StatementMkdir(Interp& in) {
  DirectoryStatement(in,
                     [](DosServices& dos, const std::string& p) { return dos.MakeDirectory(p); });
}

void StatementRmdir(Interp& in) {
  DirectoryStatement(in,
                     [](DosServices& dos, const std::string& p) { return dos.RemoveDirectory(p); });
}

void StatementShell(Interp& in) {
  std::string command;
  if (!IsEndOfStatement(CurrentChar(in))) command = EvaluateText(in);
  // A command of 127 characters is accepted and one of 128 refused. The same error is given when
  // running programs is not allowed.
  if (command.size() >= kShellCommandLimit || !in.files.dos.programsAllowed)
    RaiseError(in, kIllegalFunctionCall);
  std::string tail;
  // "DIR" becomes "/C DIR" with the usual switch character, which has the command interpreter run
  // it and return. Without a command the tail stays empty and the interpreter runs interactively.
  if (!command.empty()) tail = std::string{SwitchCharacter(in), 'C', ' '} + command;
  std::string comspec = EnvironmentValue(in, "COMSPEC");
  if (comspec.empty()) RaiseError(in, kPathNotFound);
  // Garbage collection comes first so that the gap measured below, between the arrays and the
  // strings, contains no dead strings. At least 16 bytes must be free there.
  CollectGarbage(in);
  const DataArea& m = in.mem;
  if (static_cast<uint16_t>(m.Word(fv::StringSpaceBottom) - m.Word(fv::ArraysEnd)) < 16)
    RaiseError(in, kOutOfMemory);
  // The child gets the terminal while it runs.
  if (!in.machine.MachShellEnter()) RaiseError(in, kInternalError);
  // The result is kept and looked at after the terminal has been taken back, so an error from DOS
  // is not raised while the child's screen state is in force.
  int error = in.files.dos.Execute(comspec, tail);
  // Without the terminal the interpreter cannot go on, so it closes the files, which writes out
  // their buffers, and leaves.
  if (!in.machine.MachShellLeave()) {
    ConsoleWriteText(in, "Can't continue after SHELL\r\n");
    CloseAllFiles(in);
    throw InterpreterExit{0};
  }
  if (error == kDosInsufficientMemory) RaiseError(in, kOutOfMemory);
  if (error == kDosFileNotFound) RaiseError(in, kFileNotFound);
  if (error != kDosOk) RaiseError(in, kInternalError);
}

void StatementEnviron(Interp& in) {
  std::string text = EvaluateText(in);
  size_t split = text.find_first_of(" =");
  if (text.empty() || split == std::string::npos || split == 0)
    RaiseError(in, kIllegalFunctionCall);
  std::string name = text.substr(0, split);
  // Skips the whole run of blanks and equals signs, so "A=5", "A 5" and "A = 5" all set A to "5".
  // With nothing after the run the value is empty, which removes the entry, as a lone semicolon
  // does.
  size_t valueStart = text.find_first_not_of(" =", split);
  std::string value = valueStart == std::string::npos ? "" : text.substr(valueStart);
  if (value == ";") value.clear();
  std::vector<uint8_t>& block = in.files.dos.environment();
  std::vector<std::string> entries = EnvironmentEntries(block);
  // The old entry is taken out before the new one is measured, so replacing a value needs room for
  // the new text alone. The new entry goes to the end of the list.
  std::erase_if(entries, [&](const std::string& entry) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
  });
  StoreEnvironment(block, entries);
  if (!value.empty()) {
    entries.push_back(name + "=" + value);
    // The size has to be tested before storing, because StoreEnvironment copies without a check.
    if (EnvironmentBytes(entries) > block.size()) RaiseError(in, kOutOfMemory);
    StoreEnvironment(block, entries);
  }
  PublishEnvironment(in);
}

void PublishEnvironment(Interp& in) {
  const std::vector<uint8_t>& block = in.files.dos.environment();
  // A segment counts units of 16 bytes, so 1234h means address 12340h. The whole block is copied,
  // zeros included, which also wipes the remains of removed entries from the program's view.
  uint32_t base = uint32_t{in.mem.Word(fv::EnvironmentSegment)} * 16;
  std::memcpy(in.machine.memory() + base, block.data(), block.size());
}

void FunctionEnviron(Interp& in) {
  ExpectChar(in, '$');
  EvaluateFunctionArgument(in);
  // The argument's type chooses the lookup: a string asks for a variable by name and gets its
  // value, a number asks for a whole "name=value" entry by its place.
  if (AccumulatorType(in) == kStringType) {
    uint16_t descriptor = AccumulatorString(in);
    const DataArea& m = in.mem;
    std::string name(reinterpret_cast<const char*>(m.At(m.Word(descriptor + 1))),
                     m.Byte(descriptor));
    ReleaseTemporary(in, descriptor);
    if (name.empty() || name.find_first_of(" =") != std::string::npos)
      RaiseError(in, kIllegalFunctionCall);
    ReturnText(in, EnvironmentValue(in, name));
    return;
  }
  ConvertAccumulator(in, kIntegerType);
  int16_t n = AccumulatorInteger(in);
  if (n <= 0 || n > 255) RaiseError(in, kIllegalFunctionCall);
  std::vector<std::string> entries = EnvironmentEntries(in.files.dos.environment());
  // Entries count from 1, so n - 1 is the index. A number past the last entry gives an empty
  // string, which lets a program list them until nothing comes back.
  ReturnText(in, n <= static_cast<int>(entries.size()) ? entries[n - 1] : "");
}

void StatementDate(Interp& in) {
  ExpectChar(in, token::kEqual);
  std::string text = EvaluateText(in);
  size_t at = 0;
  auto separator = [&](const char* allowed) {
    if (at >= text.size() || !std::strchr(allowed, text[at])) RaiseError(in, kIllegalFunctionCall);
    ++at;
  };
  int month = ReadNumberField(in, text, &at);
  separator("/-");
  int day = ReadNumberField(in, text, &at);
  separator("/-");
  int year = ReadNumberField(in, text, &at);
  // Just a byte-size bound; whether the day and month make a date is left to SetDate, whose
  // refusal gives the same error.
  if (month > 255 || day > 255) RaiseError(in, kIllegalFunctionCall);
  // Two-digit years turn at 78: 77 becomes 2077, 78 becomes 1978 and 99 becomes 1999. Values from
  // 100 to 1977 are refused, as are those after 2099.
  if (year < 78) {
    year += 2000;
  } else if (year < 100) {
    year += 1900;
  } else if (year < 1978 || year > 2099) {
    RaiseError(in, kIllegalFunctionCall);
  }
  if (in.files.dos.SetDate(DosDate{year, month, day}) != kDosOk)
    RaiseError(in, kIllegalFunctionCall);
}

void StatementTime(Interp& in) {
  ExpectChar(in, token::kEqual);
  std::string text = EvaluateText(in);
  size_t at = 0;
  int fields[4] = {0, 0, 0, 0};
  static const int kLimits[4] = {23, 59, 59, 99};
  for (int i = 0; i < 4; ++i) {
    fields[i] = ReadNumberField(in, text, &at);
    if (fields[i] > kLimits[i]) RaiseError(in, kIllegalFunctionCall);
    // The text may stop after any field, and the rest stay zero: "10:30" sets 10:30:00. A
    // separator at the end, as in "10:", is an error because the next pass finds no digit.
    if (at >= text.size()) break;
    if (i == 3 || (text[at] != ':' && text[at] != '.')) RaiseError(in, kIllegalFunctionCall);
    ++at;
  }
  // A fourth field is read and checked against 99, but the clock is set with zero hundredths.
  if (in.files.dos.SetTime(DosTime{fields[0], fields[1], fields[2], 0}) != kDosOk)
    RaiseError(in, kIllegalFunctionCall);
}

void FunctionDate(Interp& in) {
  DosDate date = in.files.dos.GetDate();
  // The year is written in two halves, so 1987 gives "19" and "87".
  ReturnText(in, TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-" +
                     TwoDigits(date.year / 100) + TwoDigits(date.year));
}

void FunctionTime(Interp& in) {
  // The clock is read once, so the three parts belong to the same moment.
  DosTime time = in.files.dos.GetTime();
  ReturnText(in,
             TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second));
}

void StatementIoctl(Interp& in) {
  uint16_t block = IoctlBlock(in, ParseFileNumber(in));
  ExpectChar(in, ',');
  std::string text = EvaluateText(in);
  // The handle field is used for disk blocks alone; for any other device 0 is passed.
  int handle =
      in.mem.Byte(block + fcb::kDeviceCode) == kDiskDevice ? in.mem.Word(block + fcb::kHandle) : 0;
  int error = in.files.dos.IoctlWrite(handle, Bytes(text), static_cast<uint32_t>(text.size()));
  if (error != kDosOk) RaiseIoctlError(in, error);
}

void FunctionIoctl(Interp& in) {
  ExpectChar(in, '$');
  ExpectChar(in, '(');
  uint16_t block = IoctlBlock(in, ParseFileNumber(in));
  ExpectChar(in, ')');
  int handle =
      in.mem.Byte(block + fcb::kDeviceCode) == kDiskDevice ? in.mem.Word(block + fcb::kHandle) : 0;
  // As long as the longest BASIC string, so the answer fits ReturnText's limit. The text is built
  // from the count received and may contain zero bytes.
  uint8_t bytes[255];
  uint32_t got = 0;
  int error = in.files.dos.IoctlRead(handle, bytes, sizeof bytes, &got);
  if (error != kDosOk) RaiseIoctlError(in, error);
  ReturnText(in, std::string(reinterpret_cast<const char*>(bytes), got));
}

void StatementSystem(Interp& in) {
  // Checked before anything is closed, so a mistyped statement leaves the open files as they were.
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  CloseAllFiles(in);
  throw InterpreterExit{0};
}

void FunctionErdev(Interp& in) {
  if (CurrentChar(in) == '$') {
    // The dollar sign is stepped over here, as it is what tells ERDEV$ from ERDEV.
    NextChar(in);
    const DataArea& m = in.mem;
    ReturnText(in, std::string(reinterpret_cast<const char*>(m.At(fv::ErdevTextChars)),
                               m.Byte(fv::ErdevText)));
    return;
  }
  // The word is returned as a signed integer, so it comes out negative when its top bit is set.
  SetAccumulatorInteger(in, static_cast<int16_t>(in.mem.Word(fv::ErdevValue)));
}

}  // namespace okb
