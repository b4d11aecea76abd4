#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace okb {

// The interpreter's DOS: handle-based files, directories, drives, the clock, the environment
// and program execution, over POSIX. Drives are host folders; inside them names are DOS 8.3
// names matched case-insensitively, and no name ever reaches outside a mounted folder.
//
// Calls return 0 on success or a DOS error code (DosError); a host failure that DOS would
// report as a critical error sets `criticalError` (DosCritical) and returns kDosCritical.

enum DosError : int {
  kDosOk = 0,
  kDosInvalidFunction = 1,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosInsufficientMemory = 8,
  kDosInvalidAccess = 12,
  kDosInvalidData = 13,
  kDosInvalidDrive = 15,
  kDosNotSameDevice = 17,
  kDosNoMoreFiles = 18,
  kDosFileExists = 80,
  kDosCritical = 0x100,
};

// Critical-error codes as the critical-error handler receives them.
enum DosCritical : int {
  kCriticalWriteProtect = 0,
  kCriticalNotReady = 2,
  kCriticalGeneralFailure = 12,
};

// Device information word (function 4400h): bit 7 set for a character device.
inline constexpr uint16_t kDosCharacterDevice = 0x80;
// Directory attribute of a search result.
inline constexpr uint8_t kDosDirectoryAttribute = 0x10;
inline constexpr uint8_t kDosArchiveAttribute = 0x20;

enum class DosSeek { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };
enum class DosAccess { kRead = 0, kWrite = 1, kReadWrite = 2 };

// One search result (functions 4Eh/4Fh): the DOS 8.3 name and the attribute.
struct DosFindResult {
  std::string name;
  uint8_t attribute = 0;
};

// A search in progress.
struct DosSearch {
  std::vector<DosFindResult> matches;
  size_t next = 0;
};

// Broken-down clock values of functions 2Ah/2Ch.
struct DosDate {
  int year, month, day;
};
struct DosTime {
  int hour, minute, second, hundredths;
};

class DosServices {
 public:
  static constexpr int kDriveCount = 26;

  // C: is the host's current folder and the current drive.
  DosServices();
  ~DosServices();
  DosServices(const DosServices&) = delete;
  DosServices& operator=(const DosServices&) = delete;

  // Mounts `hostFolder` as drive `drive` (0 = A:). False when it is not a folder.
  bool MountDrive(int drive, const std::string& hostFolder);
  bool DriveMounted(int drive) const;

  // ---- drives and directories ----
  int CurrentDrive() const;                               // 19h, 0 = A:
  void SelectDrive(int drive);                            // 0Eh; an unmounted drive is ignored
  int GetCurrentDirectory(int drive, std::string* path);  // 47h, without the leading '\'
  int ChangeDirectory(const std::string& dosPath);        // 3Bh
  int MakeDirectory(const std::string& dosPath);          // 39h
  int RemoveDirectory(const std::string& dosPath);        // 3Ah
  // 36h: free bytes of a drive (0 = current, 1 = A:).
  int FreeSpace(int drive, uint64_t* bytes);
  void ResetDisks();  // 0Dh: flushes every open file

  // ---- handles ----
  // `hostName`, when given, is the long name the 8.3 name was cut from: an existing host file
  // of exactly that name (in any case) is taken before the 8.3 forms are compared, so files
  // whose short forms collide stay reachable by their full names.
  int Create(const std::string& dosPath, int* handle,
             const std::string& hostName = {});  // 3Ch (truncates)
  // Creates a new file beside `dosPath` that takes its place only when it is closed after
  // every write succeeded; a failed write leaves the old file untouched.
  int CreateReplacement(const std::string& dosPath, int* handle, const std::string& hostName = {});
  int Open(const std::string& dosPath, DosAccess access, int* handle,
           const std::string& hostName = {});                                   // 3Dh
  int Close(int handle);                                                        // 3Eh
  int Read(int handle, uint8_t* bytes, uint32_t count, uint32_t* done);         // 3Fh
  int Write(int handle, const uint8_t* bytes, uint32_t count, uint32_t* done);  // 40h
  int Seek(int handle, DosSeek from, int64_t offset, uint32_t* position);       // 42h
  int GetFileDateTime(int handle, uint16_t* date, uint16_t* time);              // 5700h
  int DeviceInformation(int handle, uint16_t* info);                            // 4400h
  int IoctlRead(int handle, uint8_t* bytes, uint32_t count, uint32_t* done);    // 4402h
  int IoctlWrite(int handle, const uint8_t* bytes, uint32_t count);             // 4403h

  // ---- names ----
  int Delete(const std::string& dosPath);                              // 41h
  int Rename(const std::string& oldPath, const std::string& newPath);  // 56h
  // 4Eh: `attributes` 0 finds normal files, kDosDirectoryAttribute also directories.
  int FindFirst(const std::string& dosPattern, uint8_t attributes, DosSearch* search,
                DosFindResult* result);
  int FindNext(DosSearch* search, DosFindResult* result);  // 4Fh

  // ---- clock (the interpreter's own: setting it moves an offset, not the host clock) ----
  DosDate GetDate();                 // 2Ah
  DosTime GetTime();                 // 2Ch
  int SetDate(const DosDate& date);  // 2Bh
  int SetTime(const DosTime& time);  // 2Dh

  // ---- environment block: NUL-ended "NAME=value" entries, an empty entry ends it ----
  // Fills the block from the host environment with a fixed DOS-like size.
  void LoadHostEnvironment(char** hostEnvironment);
  std::vector<uint8_t>& environment() { return environment_; }

  // ---- programs ----
  // 4B00h: runs `program` (COMSPEC) with the DOS command tail `tail`; returns the DOS error.
  int Execute(const std::string& program, const std::string& tail);

  // Critical error of the last call that returned kDosCritical.
  int criticalError = 0;
  int criticalDrive = 0;

 private:
  struct Drive {
    bool mounted = false;
    std::filesystem::path root;
    // Host names of the directories from the root down to the current directory.
    std::vector<std::string> currentDirectory;
  };
  struct Handle {
    int fd = -1;
    bool inUse = false;
    bool nullDevice = false;
    bool failed = false;
    // For a replacement: the file written and the one it replaces at close.
    std::filesystem::path writtenPath;
    std::filesystem::path replacedPath;
  };
  // A DOS path taken apart and matched against the host folders.
  struct ResolvedPath {
    int drive = 0;
    std::vector<std::string> directories;  // host names from the drive root
    std::string dosName;                   // last component in 8.3 form; empty for a folder
    std::string hostName;                  // host name of the last component when it exists
    bool exists = false;
    bool isDirectory = false;
    bool nullDevice = false;
  };

  int Resolve(const std::string& dosPath, ResolvedPath* path,
              const std::string& hostName = {}) const;
  std::filesystem::path HostPath(const ResolvedPath& path, bool withName) const;
  int NewHandle(int fd, bool nullDevice);
  Handle* FindHandle(int handle);
  int FromErrno(int error, int drive);

  std::array<Drive, kDriveCount> drives_;
  int currentDrive_ = 2;
  std::vector<Handle> handles_;
  int64_t clockOffsetSeconds_ = 0;
  std::vector<uint8_t> environment_;
};

}  // namespace okb
