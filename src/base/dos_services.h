// The DOS services the interpreter calls: handle-based files, directories, drives, the clock,
// the environment block and program execution. host/ implements them over POSIX.
#pragma once

#include <cstdint>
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

// The environment variable SHELL gives its child: an okbasic started there refuses to run.
inline constexpr const char* kShellChildMarker = "OKBASIC_SHELL_CHILD";

class DosServices {
 public:
  static constexpr int kDriveCount = 26;

  virtual ~DosServices() = default;
  DosServices(const DosServices&) = delete;
  DosServices& operator=(const DosServices&) = delete;

  // Mounts `hostFolder` as drive `drive` (0 = A:). False when it is not a folder.
  virtual bool MountDrive(int drive, const std::string& hostFolder) = 0;
  virtual bool DriveMounted(int drive) const = 0;

  // ---- drives and directories ----
  virtual int CurrentDrive() const = 0;     // 19h, 0 = A:
  virtual void SelectDrive(int drive) = 0;  // 0Eh; an unmounted drive is ignored
  virtual int GetCurrentDirectory(int drive,
                                  std::string* path) = 0;       // 47h, without the leading '\'
  virtual int ChangeDirectory(const std::string& dosPath) = 0;  // 3Bh
  virtual int MakeDirectory(const std::string& dosPath) = 0;    // 39h
  virtual int RemoveDirectory(const std::string& dosPath) = 0;  // 3Ah
  // 36h: free bytes of a drive (0 = current, 1 = A:).
  virtual int FreeSpace(int drive, uint64_t* bytes) = 0;
  virtual void ResetDisks() = 0;  // 0Dh: flushes every open file

  // ---- handles ----
  // `hostName`, when given, is the long name the 8.3 name was cut from: an existing host file
  // of exactly that name (in any case) is taken before the 8.3 forms are compared, so files
  // whose short forms collide stay reachable by their full names.
  virtual int Create(const std::string& dosPath, int* handle,
                     const std::string& hostName = {}) = 0;  // 3Ch (truncates)
  // Creates a new file beside `dosPath` that takes its place only when it is closed after
  // every write succeeded; a failed write leaves the old file untouched.
  virtual int CreateReplacement(const std::string& dosPath, int* handle,
                                const std::string& hostName = {}) = 0;
  virtual int Open(const std::string& dosPath, DosAccess access, int* handle,
                   const std::string& hostName = {}) = 0;                                   // 3Dh
  virtual int Close(int handle) = 0;                                                        // 3Eh
  virtual int Read(int handle, uint8_t* bytes, uint32_t count, uint32_t* done) = 0;         // 3Fh
  virtual int Write(int handle, const uint8_t* bytes, uint32_t count, uint32_t* done) = 0;  // 40h
  virtual int Seek(int handle, DosSeek from, int64_t offset, uint32_t* position) = 0;       // 42h
  virtual int GetFileDateTime(int handle, uint16_t* date, uint16_t* time) = 0;              // 5700h
  virtual int DeviceInformation(int handle, uint16_t* info) = 0;                            // 4400h
  virtual int IoctlRead(int handle, uint8_t* bytes, uint32_t count, uint32_t* done) = 0;    // 4402h
  virtual int IoctlWrite(int handle, const uint8_t* bytes, uint32_t count) = 0;             // 4403h

  // ---- names ----
  virtual int Delete(const std::string& dosPath) = 0;                              // 41h
  virtual int Rename(const std::string& oldPath, const std::string& newPath) = 0;  // 56h
  // 4Eh: `attributes` 0 finds normal files, kDosDirectoryAttribute also directories.
  virtual int FindFirst(const std::string& dosPattern, uint8_t attributes, DosSearch* search,
                        DosFindResult* result) = 0;
  virtual int FindNext(DosSearch* search, DosFindResult* result) = 0;  // 4Fh

  // ---- clock (the interpreter's own: setting it moves an offset, not the host clock) ----
  virtual DosDate GetDate() = 0;                 // 2Ah
  virtual DosTime GetTime() = 0;                 // 2Ch
  virtual int SetDate(const DosDate& date) = 0;  // 2Bh
  virtual int SetTime(const DosTime& time) = 0;  // 2Dh

  // ---- environment block: NUL-ended "NAME=value" entries, an empty entry ends it ----
  // Fills the block from the host environment with a fixed DOS-like size.
  virtual void LoadHostEnvironment(char** hostEnvironment) = 0;
  std::vector<uint8_t>& environment() { return environment_; }

  // ---- programs ----
  // 4B00h: runs `program` (COMSPEC) with the DOS command tail `tail`; returns the DOS error.
  virtual int Execute(const std::string& program, const std::string& tail) = 0;
  // False when the user forbade running host programs (SHELL is then refused).
  bool programsAllowed = true;

  // Critical error of the last call that returned kDosCritical.
  int criticalError = 0;
  int criticalDrive = 0;

 protected:
  DosServices() = default;

  std::vector<uint8_t> environment_;
};

}  // namespace okb
