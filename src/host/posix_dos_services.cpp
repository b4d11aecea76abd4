// The DOS services over POSIX: drives as host folders, handles, names, the clock, programs.
#include "host/posix_dos_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "host/confined_folder.h"
#include "host/dos_names.h"

// Carries out DOS calls with POSIX ones. A path first goes through Resolve, which matches its DOS
// names against folder listings and yields a drive, host folder names and a last name; the file
// operations then work through descriptors from the drive's ConfinedFolder. Open files sit in one
// handle table, filled by Create, CreateReplacement and Open and emptied by Close. Host errors
// become DOS codes in FromErrno, which can also record a critical error and its drive. The clock
// is the host's plus an offset, and started programs get the environment block built in the
// constructor.
extern char** environ;

namespace okb {

namespace fs = std::filesystem;

namespace {

// DOS hands out handles 0-4 to the standard devices; files start at 5.
constexpr int kFirstFileHandle = 5;
// NewHandle stops growing the table at this size, so the highest handle it gives out is 254.
constexpr int kHandleLimit = 255;
// A DOS environment block is at most 32 KiB; the interpreter's keeps this much free room
// beyond the host entries, and never grows.
constexpr size_t kEnvironmentLimit = 32768;
constexpr size_t kEnvironmentFreeRoom = 512;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

std::vector<std::string> SplitPath(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (IsSeparator(c)) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// The entries of a host folder that have a DOS name, by that name. Truncated names that two
// host entries share are dropped; a host name that fits 8.3 exactly wins over truncated ones.
struct FolderEntry {
  std::string dosName;
  // The spelling on the host, which host calls need because the host may tell upper from lower
  // case.
  std::string hostName;
  bool isDirectory;
};

// The host names in the folder `names` of a drive, each with whether it is a folder. A link
// counts as what it leads to inside the drive; one that leads outside (or nowhere) is listed
// as a file, which nothing can open.
std::vector<std::pair<std::string, bool>> ListFolder(const ConfinedFolder& drive,
                                                     const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, bool>> listed;
  // A folder that cannot be opened gives the same empty list as an empty folder. Resolve and
  // FindFirst therefore open the folder themselves when they must tell the two apart.
  int walked = drive.OpenFolder(names);
  if (walked < 0) return listed;
  // A handle of its own: duplicated handles share the reading position.
  int folder = openat(walked, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  close(walked);
  if (folder < 0) return listed;
  // On success the directory stream owns the descriptor and closedir closes it; on failure it must
  // be closed by hand.
  DIR* directory = fdopendir(folder);
  if (!directory) {
    close(folder);
    return listed;
  }
  while (dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isDirectory = entry->d_type == DT_DIR;
    // Some file systems report no type, and a link's own type says nothing about its target.
    // Opening the name as a folder inside the drive settles both cases.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      std::vector<std::string> inside = names;
      inside.push_back(name);
      int linked = drive.OpenFolder(inside);
      isDirectory = linked >= 0;
      if (linked >= 0) close(linked);
    }
    listed.emplace_back(name, isDirectory);
  }
  closedir(directory);
  return listed;
}

// Gathers one candidate for each DOS name in a single pass, then keeps the unambiguous ones. If
// two long names both shorten to LONGNAME.TXT, the count reaches 2 and neither is listed; a host
// file named exactly LONGNAME.TXT takes the place of both, whichever comes first in the folder.
std::vector<FolderEntry> ReadFolder(const ConfinedFolder& drive,
                                    const std::vector<std::string>& names) {
  struct Candidate {
    FolderEntry entry;
    bool exact;
    // How many truncated host names share the DOS name; an exact fit stays at 1.
    int count;
  };
  std::vector<Candidate> candidates;
  for (const auto& [hostName, isDirectory] : ListFolder(drive, names)) {
    if (HiddenFromDos(hostName)) continue;
    FolderEntry entry{DosShortName(hostName), hostName, isDirectory};
    bool exact = FitsDosName(hostName);
    auto same = std::find_if(candidates.begin(), candidates.end(),
                             [&](const Candidate& c) { return c.entry.dosName == entry.dosName; });
    if (same == candidates.end()) {
      candidates.push_back({entry, exact, 1});
    } else if (exact && (!same->exact || hostName == entry.dosName)) {
      // An exact fit shadows truncated forms; between exact fits the upper-case one wins.
      *same = {entry, true, 1};
    } else if (!exact && !same->exact) {
      ++same->count;
    }
  }
  std::vector<FolderEntry> entries;
  for (const Candidate& c : candidates) {
    if (c.count == 1) entries.push_back(c.entry);
  }
  // The host returns entries in no set order; sorting makes listings and searches repeatable.
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.dosName < b.dosName; });
  return entries;
}

// The pointer leads into `entries`, so the caller must keep that vector alive and unchanged while
// using it. The comparison is case-sensitive, so `name` must already be in the form DosShortName
// gives.
const FolderEntry* FindEntry(const std::vector<FolderEntry>& entries, const std::string& name) {
  for (const FolderEntry& entry : entries) {
    if (entry.dosName == name) return &entry;
  }
  return nullptr;
}

bool SameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be; hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// A host entry whose whole name is `name` up to case; the exact spelling wins.
std::optional<FolderEntry> FindHostName(const ConfinedFolder& drive,
                                        const std::vector<std::string>& names,
                                        const std::string& name) {
  std::optional<FolderEntry> found;
  for (const auto& [hostName, isDirectory] : ListFolder(drive, names)) {
    if (hostName.empty() || hostName[0] == '.' || !SameLetters(hostName, name)) continue;
    found = FolderEntry{DosShortName(hostName), hostName, isDirectory};
    // Without an exact spelling the loop runs on, and the last match in listing order stands.
    if (hostName == name) break;
  }
  return found;
}

// An extension makes no difference: NUL and NUL.TXT are the device, while NULL.TXT is an ordinary
// name. The test expects upper case.
bool IsNullDeviceName(const std::string& dosName) {
  return dosName == "NUL" || dosName.rfind("NUL.", 0) == 0;
}

// Seconds since the epoch of broken-down local time read as if it were UTC; differences of
// such values are the offsets the interpreter's clock keeps.
int64_t NaiveSeconds(const std::tm& local) {
  // timegm normalizes the structure it is given, so it works on a copy.
  std::tm copy = local;
  return static_cast<int64_t>(timegm(&copy));
}

// The local time is turned into naive seconds, shifted, and read back with gmtime_r, so the time
// zone is applied once. The offset holds whole seconds, so the hundredths come straight from the
// host: 250,000,000 ns gives 25.
std::tm LocalNow(const timespec& now, int64_t offset, int* hundredths) {
  std::tm local;
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  time_t shifted = static_cast<time_t>(NaiveSeconds(local) + offset);
  std::tm result;
  gmtime_r(&shifted, &result);
  if (hundredths) *hundredths = static_cast<int>(now.tv_nsec / 10000000);
  return result;
}

// The month is checked before it indexes the table. 2000 is the one century year in the range and
// is a leap year, so 29 February 2000 passes and 29 February 2023 does not.
bool ValidDate(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  int length = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= length;
}

}  // namespace

PosixDosServices::PosixDosServices() {
  // A:, B: and C: are all the current folder, each with a current directory of its own, as
  // the single-drive machine answered to both A: and B:.
  for (int drive = 0; drive <= 2; ++drive) MountDrive(drive, ".");
  currentDrive_ = 2;
  // A write past a file-size limit must fail like a full disk, not end the interpreter.
  signal(SIGXFSZ, SIG_IGN);
  // The entries are copied once, here; Execute builds a program's environment from this copy and
  // not from environ.
  LoadHostEnvironment(environ);
}

// Descriptors are closed without the rename that Close does, so a replacement still being written
// does not take the old file's name.
PosixDosServices::~PosixDosServices() {
  for (Handle& handle : handles_) {
    if (handle.inUse && handle.fd >= 0) close(handle.fd);
  }
}

// The folder is opened before the table is touched, so a failed mount leaves the drive as it was.
// A successful one starts at the root of the new folder.
bool PosixDosServices::MountDrive(int drive, const std::string& hostFolder) {
  if (drive < 0 || drive >= kDriveCount) return false;
  ConfinedFolder folder;
  if (!folder.Open(hostFolder)) return false;
  std::error_code error;
  // The canonical path serves HostPath, which builds names for display or for callers; file access
  // here goes through the opened folder instead. The error code argument keeps a failure from
  // throwing.
  drives_[drive] = Drive{true, fs::canonical(hostFolder, error), {}, std::move(folder)};
  return true;
}

bool PosixDosServices::DriveMounted(int drive) const {
  return drive >= 0 && drive < kDriveCount && drives_[drive].mounted;
}

int PosixDosServices::CurrentDrive() const {
  return currentDrive_;
}

// A drive that is not mounted is ignored, and the current drive stays as it was.
void PosixDosServices::SelectDrive(int drive) {
  if (DriveMounted(drive)) currentDrive_ = drive;
}

std::string PosixDosServices::HostFileName(const std::string& dosPath) const {
  ResolvedPath path;
  if (Resolve(dosPath, &path) != 0 || path.dosName.empty()) return {};
  fs::path host = HostPath(path, true);
  // When there is a DOS name, Resolve leaves the host name empty only for the null device, so NUL
  // is added here as it stands.
  if (path.hostName.empty()) host /= path.dosName;
  return host.string();
}

// Walks the folders of a DOS path and describes its last name. A missing folder on the way is an
// error, but a missing last name is not: `exists` is then false and `hostName` is the name to
// create. With the current directory GAMES, ..\DOCS\A.TXT takes `directories` from [GAMES] to []
// to [DOCS] and leaves A.TXT as the last name.
int PosixDosServices::Resolve(const std::string& dosPath, ResolvedPath* path,
                              const std::string& hostName) const {
  std::string rest = dosPath;
  int drive = currentDrive_;
  // B:FILE selects drive 1 and leaves FILE, which is relative to that drive's own current
  // directory.
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = rest[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return kDosPathNotFound;
    drive = letter - 'A';
    rest = rest.substr(2);
  }
  if (!DriveMounted(drive)) return kDosPathNotFound;
  const Drive& mount = drives_[drive];
  path->drive = drive;
  // A leading separator starts at the root; otherwise the walk starts on a copy of the current
  // directory, so a failed walk changes nothing in the drive.
  path->directories =
      !rest.empty() && IsSeparator(rest[0]) ? std::vector<std::string>{} : mount.currentDirectory;
  std::vector<std::string> parts = SplitPath(rest);
  std::string last = parts.back();
  parts.pop_back();
  // A final dot name is a step between folders and not a file, so it joins the walk and the path
  // then names the folder itself.
  if (last == "." || last == "..") {
    parts.push_back(last);
    last.clear();
  }
  for (const std::string& part : parts) {
    // Empty parts come from a leading or doubled separator and stand for no step.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // The root of a drive has no parent: a name never leaves the mounted folder.
      if (path->directories.empty()) return kDosPathNotFound;
      path->directories.pop_back();
      continue;
    }
    std::vector<FolderEntry> entries = ReadFolder(mount.folder, path->directories);
    const FolderEntry* entry = FindEntry(entries, DosShortName(part));
    if (!entry || !entry->isDirectory) return kDosPathNotFound;
    // The host spelling goes into the list, since the next listing and the later system calls look
    // it up on the host.
    path->directories.push_back(entry->hostName);
  }
  path->dosName = DosShortName(last);
  path->exists = false;
  path->isDirectory = false;
  path->hostName.clear();
  path->nullDevice = false;
  if (path->dosName.empty()) {
    path->exists = true;
    path->isDirectory = true;
    return kDosOk;
  }
  // Tested before the folder is read, so the device wins over a host file of the same name.
  if (IsNullDeviceName(path->dosName)) {
    path->nullDevice = true;
    path->exists = true;
    return kDosOk;
  }
  // Without this check a folder that has vanished would list as empty, and the name would seem
  // merely not to exist.
  int folder = mount.folder.OpenFolder(path->directories);
  if (folder < 0) return kDosPathNotFound;
  close(folder);
  // A caller that knows the full host name can reach a file whose short name is shared and
  // therefore dropped by ReadFolder. When no entry has that name, the DOS name decides.
  if (!hostName.empty()) {
    if (std::optional<FolderEntry> entry =
            FindHostName(mount.folder, path->directories, hostName)) {
      path->exists = true;
      path->isDirectory = entry->isDirectory;
      path->hostName = entry->hostName;
      return kDosOk;
    }
  }
  std::vector<FolderEntry> entries = ReadFolder(mount.folder, path->directories);
  if (const FolderEntry* entry = FindEntry(entries, path->dosName)) {
    path->exists = true;
    path->isDirectory = entry->isDirectory;
    path->hostName = entry->hostName;
  } else {
    // A new file or folder gets its DOS name on the host.
    path->hostName = path->dosName;
  }
  return kDosOk;
}

// Only joins names, without looking at the host. With `withName` false, or for a path that names a
// folder itself, the result is the folder.
fs::path PosixDosServices::HostPath(const ResolvedPath& path, bool withName) const {
  fs::path host = drives_[path.drive].root;
  for (const std::string& folder : path.directories) host /= folder;
  if (withName && !path.hostName.empty()) host /= path.hostName;
  return host;
}

// Runs `operation` on a descriptor of the path's folder; it must return 0 for success and
// otherwise leave the reason in errno. That reason is saved before the close, which may overwrite
// errno.
template <typename Operation>
int PosixDosServices::AtFolder(const ResolvedPath& path, Operation operation) {
  int folder = drives_[path.drive].folder.OpenFolder(path.directories);
  if (folder < 0) return FromErrno(errno, path.drive);
  int done = operation(folder);
  int error = errno;
  close(folder);
  return done != 0 ? FromErrno(error, path.drive) : kDosOk;
}

// Ordinary failures map to plain DOS codes. A read-only file system and errors not named here,
// such as EIO, instead set `criticalError` and `criticalDrive` and return kDosCritical, so this
// must be called for real failures and not to test a code.
int PosixDosServices::FromErrno(int error, int drive) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
      return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
    case EBUSY:
      return kDosAccessDenied;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EXDEV:
      return kDosNotSameDevice;
    case EROFS:
      criticalError = kCriticalWriteProtect;
      break;
    default:
      criticalError = kCriticalGeneralFailure;
      break;
  }
  criticalDrive = drive;
  return kDosCritical;
}

// Takes the lowest free slot, or grows the table. Returns -1 when the table is full, and the
// caller then still owns `fd`.
int PosixDosServices::NewHandle(int fd, bool nullDevice) {
  for (size_t i = kFirstFileHandle; i < handles_.size(); ++i) {
    if (!handles_[i].inUse) {
      handles_[i] = Handle{fd, true, nullDevice};
      return static_cast<int>(i);
    }
  }
  // The slots below 5 are padding that makes the index equal the handle: in an empty table the
  // first file lands at index 5.
  if (handles_.size() < kFirstFileHandle) handles_.resize(kFirstFileHandle);
  if (handles_.size() >= kHandleLimit) return -1;
  // Growing can move the entries, so a pointer from FindHandle must not be kept across this call.
  handles_.push_back(Handle{fd, true, nullDevice});
  return static_cast<int>(handles_.size() - 1);
}

// Null for the standard handles 0-4, for numbers past the table and for closed slots. Methods that
// accept the standard handles must deal with them before relying on this.
PosixDosServices::Handle* PosixDosServices::FindHandle(int handle) {
  if (handle < kFirstFileHandle || handle >= static_cast<int>(handles_.size())) return nullptr;
  return handles_[handle].inUse ? &handles_[handle] : nullptr;
}

int PosixDosServices::Create(const std::string& dosPath, int* handle, const std::string& hostName) {
  ResolvedPath path;
  if (int error = Resolve(dosPath, &path, hostName)) return error;
  if (path.isDirectory) return kDosAccessDenied;
  int fd = -1;
  if (!path.nullDevice) {
    // For an existing file this is its host spelling, so the file itself is emptied and no second
    // one appears beside it in another case.
    fd = drives_[path.drive].folder.OpenEntry(path.directories, path.hostName,
                                              O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return FromErrno(errno, path.drive);
  }
  *handle = NewHandle(fd, path.nullDevice);
  if (*handle < 0) {
    // NewHandle took nothing over, so the descriptor is closed here; the null device has none.
    if (fd >= 0) close(fd);
    return kDosTooManyOpenFiles;
  }
  return kDosOk;
}

// Opens a side file for writing while the old file stays whole. Close later renames it over the
// old one if the writes succeeded, or removes it if one failed.
int PosixDosServices::CreateReplacement(const std::string& dosPath, int* handle,
                                        const std::string& hostName) {
  ResolvedPath path;
  if (int error = Resolve(dosPath, &path, hostName)) return error;
  if (path.isDirectory) return kDosAccessDenied;
  // The device has no content to protect, so the plain path serves.
  if (path.nullDevice) return Create(dosPath, handle, hostName);
  // The new file is written beside the one it replaces (beside a link's target inside the
  // drive), under a dot name that FILES never shows; one left by a killed run is reused.
  std::string target;
  int folder = drives_[path.drive].folder.ResolveEntry(path.directories, path.hostName, &target);
  if (folder < 0) return FromErrno(errno, path.drive);
  std::string written = "." + target + ".saving";
  // A file that may not be written is not replaced either; one that may keeps its mode.
  struct stat old;
  bool replacing = fstatat(folder, target.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  // A rename needs write permission on the folder and not on the file, so without this test a
  // read-only file would be replaced.
  if (replacing && faccessat(folder, target.c_str(), W_OK, 0) != 0) {
    close(folder);
    return kDosAccessDenied;
  }
  int flags = O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(folder, written.c_str(), flags, 0666);
  // O_NOFOLLOW makes the open fail with ELOOP when the side name is a link. The link is removed
  // and the open tried once more, so the data never goes to a link's target.
  if (fd < 0 && errno == ELOOP) {
    unlinkat(folder, written.c_str(), 0);
    fd = openat(folder, written.c_str(), flags, 0666);
  }
  if (fd < 0) {
    int error = errno;
    close(folder);
    return FromErrno(error, path.drive);
  }
  // The mode given to openat is cut by the umask and ignored for a side file left from before;
  // fchmod sets the old file's mode exactly. `old` is filled in only when there is a file to
  // replace.
  if (replacing) fchmod(fd, old.st_mode & 07777);
  *handle = NewHandle(fd, false);
  if (*handle < 0) {
    close(fd);
    unlinkat(folder, written.c_str(), 0);
    close(folder);
    return kDosTooManyOpenFiles;
  }
  // From here the handle owns the folder descriptor. Its being set is what tells Close that this
  // is a replacement.
  handles_[*handle].folder = folder;
  handles_[*handle].writtenName = written;
  handles_[*handle].replacedName = target;
  return kDosOk;
}

int PosixDosServices::Open(const std::string& dosPath, DosAccess access, int* handle,
                           const std::string& hostName) {
  ResolvedPath path;
  if (int error = Resolve(dosPath, &path, hostName)) return error;
  // Nothing is created here, so a missing name ends the call before the host is asked to open
  // anything.
  if (!path.exists) return kDosFileNotFound;
  if (path.isDirectory) return kDosAccessDenied;
  int fd = -1;
  if (!path.nullDevice) {
    int flags = access == DosAccess::kRead    ? O_RDONLY
                : access == DosAccess::kWrite ? O_WRONLY
                                              : O_RDWR;
    fd = drives_[path.drive].folder.OpenEntry(path.directories, path.hostName, flags);
    if (fd < 0) return FromErrno(errno, path.drive);
  }
  *handle = NewHandle(fd, path.nullDevice);
  if (*handle < 0) {
    if (fd >= 0) close(fd);
    return kDosTooManyOpenFiles;
  }
  return kDosOk;
}

int PosixDosServices::Close(int handle) {
  Handle* entry = FindHandle(handle);
  if (!entry) return kDosInvalidHandle;
  int result = kDosOk;
  bool replacement = entry->folder >= 0;
  // A replacement reaches the disk before it takes the old file's name, and the rename
  // reaches it before the save counts as done.
  if (replacement && !entry->failed && fsync(entry->fd) != 0) entry->failed = true;
  if (entry->fd >= 0 && close(entry->fd) != 0) entry->failed = true;
  if (replacement) {
    // Points into the handle's own string, so the entry may be reset only after the last use.
    const char* written = entry->writtenName.c_str();
    // One failed or short write is enough to drop the side file; the old file is untouched.
    if (entry->failed) {
      unlinkat(entry->folder, written, 0);
    } else if (renameat(entry->folder, written, entry->folder, entry->replacedName.c_str()) != 0) {
      result = FromErrno(errno, currentDrive_);
      unlinkat(entry->folder, written, 0);
    } else {
      fsync(entry->folder);
    }
    close(entry->folder);
  }
  *entry = Handle{};
  return result;
}

int PosixDosServices::Read(int handle, uint8_t* bytes, uint32_t count, uint32_t* done) {
  *done = 0;
  Handle* entry = FindHandle(handle);
  if (!entry) return kDosInvalidHandle;
  // Zero bytes with success reads as the end of a file.
  if (entry->nullDevice) return kDosOk;
  // One read may return less than was asked, so the loop goes on until the count is met or the
  // file ends. With 10 bytes left and 128 asked for, `done` is 10 and the result is still kDosOk.
  while (*done < count) {
    ssize_t got = read(entry->fd, bytes + *done, count - *done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FromErrno(errno, currentDrive_);
    if (got == 0) break;
    *done += static_cast<uint32_t>(got);
  }
  return kDosOk;
}

// Success alone does not mean that everything was written: on a full disk the result is kDosOk and
// `done` is less than `count`. Such a write also marks the handle as failed, which Close consults
// for a replacement.
int PosixDosServices::Write(int handle, const uint8_t* bytes, uint32_t count, uint32_t* done) {
  *done = 0;
  Handle* entry = FindHandle(handle);
  if (!entry) return kDosInvalidHandle;
  if (entry->nullDevice) {
    *done = count;
    return kDosOk;
  }
  // A countdown to a simulated full disk, off at 0. Set to 3, it lets two writes through and cuts
  // the third short; it is then 0 again and later writes run normally. Writes to the null device
  // do not count.
  if (writesBeforeFullDisk_ > 0 && --writesBeforeFullDisk_ == 0) {
    // The disk fills up in the middle of this write.
    if (count > 1)
      *done = static_cast<uint32_t>(write(entry->fd, bytes, count / 2) > 0 ? count / 2 : 0);
    entry->failed = true;
    return kDosOk;
  }
  while (*done < count) {
    ssize_t put = write(entry->fd, bytes + *done, count - *done);
    if (put < 0 && errno == EINTR) continue;
    // A full disk (or a file-size limit) shows as a short write, as it does on DOS.
    if (put < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) break;
    // Other errors are reported as such, with `done` still holding what was written before.
    if (put < 0) {
      entry->failed = true;
      return FromErrno(errno, currentDrive_);
    }
    if (put == 0) break;
    *done += static_cast<uint32_t>(put);
  }
  if (*done < count) entry->failed = true;
  return kDosOk;
}

// The position returned counts from the start of the file whatever the origin: offset 0 from the
// current place reads the position, and offset 0 from the end gives the size.
int PosixDosServices::Seek(int handle, DosSeek from, int64_t offset, uint32_t* position) {
  Handle* entry = FindHandle(handle);
  if (!entry) return kDosInvalidHandle;
  if (entry->nullDevice) {
    *position = 0;
    return kDosOk;
  }
  int whence = from == DosSeek::kFromStart     ? SEEK_SET
               : from == DosSeek::kFromCurrent ? SEEK_CUR
                                               : SEEK_END;
  off_t result = lseek(entry->fd, static_cast<off_t>(offset), whence);
  if (result < 0) return FromErrno(errno, currentDrive_);
  *position = static_cast<uint32_t>(result);
  return kDosOk;
}

int PosixDosServices::GetFileDateTime(int handle, uint16_t* date, uint16_t* time) {
  Handle* entry = FindHandle(handle);
  if (!entry) return kDosInvalidHandle;
  *date = 0;
  *time = 0;
  if (entry->nullDevice) return kDosOk;
  struct stat info;
  if (fstat(entry->fd, &info) != 0) return FromErrno(errno, currentDrive_);
  std::tm local;
  localtime_r(&info.st_mtime, &local);
  // The year takes 7 bits counted from 1980, hence the limit 2107, and seconds are kept in steps
  // of two. 2024-03-15 14:30:20 gives the date 44, 3, 15 packed as 0x586F and the time 14, 30, 10
  // packed as 0x73CA.
  int year = std::clamp(local.tm_year + 1900, 1980, 2107);
  *date = static_cast<uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  *time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return kDosOk;
}

int PosixDosServices::DeviceInformation(int handle, uint16_t* info) {
  // The standard handles have no usable slot in the table and are answered here first.
  if (handle >= 0 && handle < kFirstFileHandle) {
    *info = kDosCharacterDevice;
    return kDosOk;
  }
  Handle* entry = FindHandle(handle);
  if (!entry) return kDosInvalidHandle;
  *info = entry->nullDevice ? kDosCharacterDevice : static_cast<uint16_t>(currentDrive_);
  return kDosOk;
}

int PosixDosServices::IoctlRead(int handle, uint8_t* bytes, uint32_t count, uint32_t* done) {
  // No host device takes control strings.
  *done = 0;
  // Handles 0-4 are not looked up, since FindHandle would reject them; like an open file they get
  // kDosInvalidFunction.
  if (handle >= kFirstFileHandle && !FindHandle(handle)) return kDosInvalidHandle;
  return kDosInvalidFunction;
}

int PosixDosServices::IoctlWrite(int handle, const uint8_t* bytes, uint32_t count) {
  if (handle >= kFirstFileHandle && !FindHandle(handle)) return kDosInvalidHandle;
  return kDosInvalidFunction;
}

// Drive 0 means the current one and 1 means A:. The text has no drive and no leading separator:
// the root gives an empty string, and NOTES inside DOCS gives DOCS\NOTES.
int PosixDosServices::GetCurrentDirectory(int drive, std::string* path) {
  int index = drive == 0 ? currentDrive_ : drive - 1;
  if (!DriveMounted(index)) return kDosInvalidDrive;
  // The DOS names of the host folders on the way down.
  path->clear();
  for (const std::string& folder : drives_[index].currentDirectory) {
    if (!path->empty()) *path += '\\';
    *path += DosShortName(folder);
  }
  return kDosOk;
}

// Sets the directory of the drive named in the path without making that drive current.
int PosixDosServices::ChangeDirectory(const std::string& dosPath) {
  ResolvedPath path;
  if (int error = Resolve(dosPath, &path)) return error;
  if (!path.exists || !path.isDirectory || path.nullDevice) return kDosPathNotFound;
  if (!path.dosName.empty()) path.directories.push_back(path.hostName);
  drives_[path.drive].currentDirectory = path.directories;
  return kDosOk;
}

int PosixDosServices::MakeDirectory(const std::string& dosPath) {
  ResolvedPath path;
  if (int error = Resolve(dosPath, &path)) return error;
  if (path.dosName.empty() || path.nullDevice) return kDosPathNotFound;
  if (path.exists) return kDosAccessDenied;
  // The parent was found by Resolve, so one level is made at a time. The umask trims the mode.
  if (int error =
          AtFolder(path, [&](int folder) { return mkdirat(folder, path.hostName.c_str(), 0777); }))
    return error;
  return kDosOk;
}

int PosixDosServices::RemoveDirectory(const std::string& dosPath) {
  ResolvedPath path;
  if (int error = Resolve(dosPath, &path)) return error;
  if (path.dosName.empty() || !path.exists || !path.isDirectory) return kDosPathNotFound;
  // The current directory of a drive cannot be removed.
  std::vector<std::string> inside = path.directories;
  inside.push_back(path.hostName);
  const std::vector<std::string>& current = drives_[path.drive].currentDirectory;
  // The test is for a prefix, so folders above the current one are protected too: with [A, B]
  // current, removing [A] is refused and [A, C] is not. The size comes first because std::equal
  // reads as many current names as `inside` has.
  if (current.size() >= inside.size() && std::equal(inside.begin(), inside.end(), current.begin()))
    return kDosAccessDenied;
  // A folder that still has entries fails on the host, and FromErrno turns that into access
  // denied.
  if (int error = AtFolder(
          path, [&](int folder) { return unlinkat(folder, path.hostName.c_str(), AT_REMOVEDIR); }))
    return error;
  return kDosOk;
}

int PosixDosServices::FreeSpace(int drive, uint64_t* bytes) {
  int index = drive == 0 ? currentDrive_ : drive - 1;
  if (!DriveMounted(index)) return kDosInvalidDrive;
  struct statvfs info;
  if (fstatvfs(drives_[index].folder.root(), &info) != 0) return FromErrno(errno, index);
  *bytes = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
  return kDosOk;
}

// Brings written data to the disk but does not finish a replacement, which keeps its side name
// until Close.
void PosixDosServices::ResetDisks() {
  for (Handle& handle : handles_) {
    if (handle.inUse && handle.fd >= 0) fsync(handle.fd);
  }
}

int PosixDosServices::Delete(const std::string& dosPath) {
  ResolvedPath path;
  if (int error = Resolve(dosPath, &path)) return error;
  if (!path.exists) return kDosFileNotFound;
  if (path.isDirectory || path.nullDevice) return kDosAccessDenied;
  // unlinkat removes a link itself and leaves its target.
  if (int error =
          AtFolder(path, [&](int folder) { return unlinkat(folder, path.hostName.c_str(), 0); }))
    return error;
  return kDosOk;
}

int PosixDosServices::Rename(const std::string& oldPath, const std::string& newPath) {
  ResolvedPath from, to;
  if (int error = Resolve(oldPath, &from)) return error;
  if (!from.exists || from.dosName.empty()) return kDosFileNotFound;
  if (int error = Resolve(newPath, &to)) return error;
  if (from.drive != to.drive) return kDosNotSameDevice;
  // renameat would silently replace an existing file, so a name already in use must be refused
  // beforehand.
  if (to.exists || to.dosName.empty() || to.nullDevice) return kDosAccessDenied;
  const ConfinedFolder& drive = drives_[from.drive].folder;
  // The two names may lie in different folders of the drive, so a rename can also move a file.
  int fromFolder = drive.OpenFolder(from.directories);
  if (fromFolder < 0) return FromErrno(errno, from.drive);
  int toFolder = drive.OpenFolder(to.directories);
  if (toFolder < 0) {
    close(fromFolder);
    return FromErrno(errno, from.drive);
  }
  int done = renameat(fromFolder, from.hostName.c_str(), toFolder, to.hostName.c_str());
  int error = errno;
  close(fromFolder);
  close(toFolder);
  if (done != 0) return FromErrno(error, from.drive);
  return kDosOk;
}

// Collects the matches at once into `search`, and FindNext merely steps through them. Files made
// or deleted during a search therefore do not change its results.
int PosixDosServices::FindFirst(const std::string& dosPattern, uint8_t attributes,
                                DosSearch* search, DosFindResult* result) {
  search->matches.clear();
  search->next = 0;
  std::string pattern = dosPattern;
  size_t split = pattern.find_last_of("\\/");
  std::string folderPart = split == std::string::npos ? "" : pattern.substr(0, split + 1);
  std::string namePart = split == std::string::npos ? pattern : pattern.substr(split + 1);
  // B:*.BAS has no separator, so the drive is cut off here to leave *.BAS as the pattern.
  if (folderPart.empty() && namePart.size() >= 2 && namePart[1] == ':') {
    folderPart = namePart.substr(0, 2);
    namePart = namePart.substr(2);
  }
  ResolvedPath folder;
  if (int error = Resolve(folderPart, &folder)) return error;
  const ConfinedFolder& drive = drives_[folder.drive].folder;
  // Resolve does not open a path that names a folder itself, and ReadFolder would show a missing
  // one as empty.
  int opened = drive.OpenFolder(folder.directories);
  if (opened < 0) return kDosPathNotFound;
  close(opened);
  std::string wanted = namePart;
  for (char& c : wanted) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  bool withDirectories = attributes & kDosDirectoryAttribute;
  // The root of a drive has no dot entries, in keeping with Resolve, which refuses to go above it.
  if (withDirectories && !folder.directories.empty()) {
    for (const char* dots : {".", ".."}) {
      if (MatchesDosPattern(dots, wanted))
        search->matches.push_back({dots, kDosDirectoryAttribute});
    }
  }
  for (const FolderEntry& entry : ReadFolder(drive, folder.directories)) {
    // The directory bit adds folders to the files and does not leave the files out.
    if (entry.isDirectory && !withDirectories) continue;
    if (!MatchesDosPattern(entry.dosName, wanted)) continue;
    search->matches.push_back(
        {entry.dosName, entry.isDirectory ? kDosDirectoryAttribute : kDosArchiveAttribute});
  }
  if (search->matches.empty()) return kDosNoMoreFiles;
  return FindNext(search, result);
}

int PosixDosServices::FindNext(DosSearch* search, DosFindResult* result) {
  if (search->next >= search->matches.size()) return kDosNoMoreFiles;
  *result = search->matches[search->next++];
  return kDosOk;
}

// An empty function brings back the host's clock, because HostNow tests for one.
void PosixDosServices::SetTimeSource(std::function<timespec()> source) {
  timeSource_ = std::move(source);
}

timespec PosixDosServices::HostNow() const {
  if (timeSource_) return timeSource_();
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

DosDate PosixDosServices::GetDate() {
  std::tm now = LocalNow(HostNow(), clockOffsetSeconds_, nullptr);
  return DosDate{now.tm_year + 1900, now.tm_mon + 1, now.tm_mday};
}

DosTime PosixDosServices::GetTime() {
  int hundredths = 0;
  std::tm now = LocalNow(HostNow(), clockOffsetSeconds_, &hundredths);
  return DosTime{now.tm_hour, now.tm_min, now.tm_sec, hundredths};
}

int PosixDosServices::SetDate(const DosDate& date) {
  if (!ValidDate(date.year, date.month, date.day)) return kDosInvalidData;
  std::tm now = LocalNow(HostNow(), clockOffsetSeconds_, nullptr);
  std::tm wanted = now;
  wanted.tm_year = date.year - 1900;
  wanted.tm_mon = date.month - 1;
  wanted.tm_mday = date.day;
  // The host's clock is not touched. `now` already includes the old offset, so the difference is
  // added to it: moving from 15 to 17 March adds 172,800 seconds and keeps the time of day.
  clockOffsetSeconds_ += NaiveSeconds(wanted) - NaiveSeconds(now);
  return kDosOk;
}

int PosixDosServices::SetTime(const DosTime& time) {
  if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
      time.second > 59 || time.hundredths < 0 || time.hundredths > 99)
    return kDosInvalidData;
  std::tm now = LocalNow(HostNow(), clockOffsetSeconds_, nullptr);
  std::tm wanted = now;
  wanted.tm_hour = time.hour;
  wanted.tm_min = time.minute;
  wanted.tm_sec = time.second;
  // Going from 10:00:00 to 09:30:00 adds -1800 seconds. Hundredths are checked above but have no
  // place in an offset of whole seconds.
  clockOffsetSeconds_ += NaiveSeconds(wanted) - NaiveSeconds(now);
  return kDosOk;
}

// Builds a block of zero-terminated NAME=value strings closed by one more zero. COMSPEC goes
// first, ahead of the entries that the size limit may cut off.
void PosixDosServices::LoadHostEnvironment(char** hostEnvironment) {
  std::vector<std::string> entries;
  bool hasComspec = false;
  for (char** entry = hostEnvironment; entry && *entry; ++entry) {
    if (std::strncmp(*entry, "COMSPEC=", 8) == 0) hasComspec = true;
    entries.push_back(*entry);
  }
  // The command processor SHELL starts: the host's shell unless COMSPEC names one.
  if (!hasComspec) {
    const char* shell = std::getenv("SHELL");
    entries.insert(entries.begin(),
                   std::string("COMSPEC=") + (shell && *shell ? shell : "/bin/sh"));
  } else {
    // Stable, so the other entries keep the host's order.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const std::string& e) { return e.rfind("COMSPEC=", 0) == 0; });
  }
  std::vector<uint8_t> block;
  for (const std::string& entry : entries) {
    // The 2 counts the entry's own zero and the one that closes the block. Copying stops at the
    // first entry that would pass 32,256 bytes, which leaves the 512 free.
    if (block.size() + entry.size() + 2 > kEnvironmentLimit - kEnvironmentFreeRoom) break;
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(0);
  }
  block.push_back(0);
  // Rounded up to whole 16-byte units: 1000 bytes become 1512 with the free room and then 1520.
  // The limit above keeps the sum within 32,768, so the resize cuts nothing off.
  size_t size = std::min(kEnvironmentLimit, (block.size() + kEnvironmentFreeRoom + 15) / 16 * 16);
  block.resize(size, 0);
  environment_ = std::move(block);
}

// Runs the program in a child process and waits for it to end. The result says whether it could be
// started; the program's own exit status is not passed on.
int PosixDosServices::Execute(const std::string& program, const std::string& tail) {
  if (!programsAllowed) return kDosAccessDenied;
  // The tail is "/C command" (the switch character, C, a blank) or empty for a shell.
  std::string command;
  if (tail.size() >= 3 && (tail[1] == 'C' || tail[1] == 'c') && tail[2] == ' ')
    command = tail.substr(3);
  std::vector<std::string> variables;
  // An empty string ends the entries, so the zeros of the free room behind them are not read as
  // variables.
  for (size_t i = 0; i < environment_.size() && environment_[i] != 0;) {
    std::string entry(reinterpret_cast<const char*>(&environment_[i]));
    i += entry.size() + 1;
    variables.push_back(entry);
  }
  // The loader of an okbasic started in here finds this and refuses to run.
  variables.push_back(std::string(kShellChildMarker) + "=1");
  // Text still buffered would otherwise appear after the program's output, and the child would
  // hold a copy of it.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return kDosInsufficientMemory;
  if (child == 0) {
    std::vector<char*> envp;
    // These pointers lead into the strings of `variables`, which must stay unchanged until execve.
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string name = program;
    std::string dashC = "-c";
    std::vector<char*> argv{name.data()};
    // "/C DIR" becomes the arguments -c and DIR; an empty tail starts the shell with no arguments,
    // for interactive use.
    if (!tail.empty()) {
      argv.push_back(dashC.data());
      argv.push_back(command.data());
    }
    argv.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only when execve failed. _exit leaves out the exit handlers and buffers that belong
    // to the parent.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait, which must then be repeated or the child would be left
  // running unattended.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A shell also returns 127 for an unknown command, so the status counts as a missing program
  // only if the file cannot be executed either.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && access(program.c_str(), X_OK) != 0)
    return kDosFileNotFound;
  return kDosOk;
}

}  // namespace okb
