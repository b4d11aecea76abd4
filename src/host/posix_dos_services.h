// The DOS services implemented over POSIX.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/dos_services.h"
#include "host/confined_folder.h"

namespace okb {

// The interpreter's DOS: handle-based files, directories, drives, the clock, the environment
// and program execution, over POSIX. Drives are host folders; inside them names are DOS 8.3
// names matched case-insensitively, and no name ever reaches outside a mounted folder.
//
// Calls return 0 on success or a DOS error code (DosError); a host failure that DOS would
// report as a critical error sets `criticalError` (DosCritical) and returns kDosCritical.

class PosixDosServices final : public DosServices {
 public:
  // C: is the host's current folder and the current drive.
  PosixDosServices();
  ~PosixDosServices() override;

  // Mounts `hostFolder` as drive `drive` (0 = A:). False when it is not a folder.
  bool MountDrive(int drive, const std::string& hostFolder) override;
  bool DriveMounted(int drive) const override;

  // ---- drives and directories ----
  int CurrentDrive() const override;     // 19h, 0 = A:
  void SelectDrive(int drive) override;  // 0Eh; an unmounted drive is ignored
  int GetCurrentDirectory(int drive, std::string* path) override;  // 47h, without the leading '\'
  int ChangeDirectory(const std::string& dosPath) override;        // 3Bh
  int MakeDirectory(const std::string& dosPath) override;          // 39h
  int RemoveDirectory(const std::string& dosPath) override;        // 3Ah
  // 36h: free bytes of a drive (0 = current, 1 = A:).
  int FreeSpace(int drive, uint64_t* bytes) override;
  void ResetDisks() override;  // 0Dh: flushes every open file

  // ---- handles ----
  // `hostName`, when given, is the long name the 8.3 name was cut from: an existing host file
  // of exactly that name (in any case) is taken before the 8.3 forms are compared, so files
  // whose short forms collide stay reachable by their full names.
  int Create(const std::string& dosPath, int* handle,
             const std::string& hostName = {}) override;  // 3Ch (truncates)
  // Creates a new file beside `dosPath` that takes its place only when it is closed after
  // every write succeeded; a failed write leaves the old file untouched.
  int CreateReplacement(const std::string& dosPath, int* handle,
                        const std::string& hostName = {}) override;
  int Open(const std::string& dosPath, DosAccess access, int* handle,
           const std::string& hostName = {}) override;                                   // 3Dh
  int Close(int handle) override;                                                        // 3Eh
  int Read(int handle, uint8_t* bytes, uint32_t count, uint32_t* done) override;         // 3Fh
  int Write(int handle, const uint8_t* bytes, uint32_t count, uint32_t* done) override;  // 40h
  int Seek(int handle, DosSeek from, int64_t offset, uint32_t* position) override;       // 42h
  int GetFileDateTime(int handle, uint16_t* date, uint16_t* time) override;              // 5700h
  int DeviceInformation(int handle, uint16_t* info) override;                            // 4400h
  int IoctlRead(int handle, uint8_t* bytes, uint32_t count, uint32_t* done) override;    // 4402h
  int IoctlWrite(int handle, const uint8_t* bytes, uint32_t count) override;             // 4403h

  // ---- names ----
  // The host file a DOS path names (it need not exist yet); empty when the path leads nowhere.
  std::string HostFileName(const std::string& dosPath) const;
  int Delete(const std::string& dosPath) override;                              // 41h
  int Rename(const std::string& oldPath, const std::string& newPath) override;  // 56h
  // 4Eh: `attributes` 0 finds normal files, kDosDirectoryAttribute also directories.
  int FindFirst(const std::string& dosPattern, uint8_t attributes, DosSearch* search,
                DosFindResult* result) override;
  int FindNext(DosSearch* search, DosFindResult* result) override;  // 4Fh

  // ---- clock (the interpreter's own: setting it moves an offset, not the host clock) ----
  // Where the date and time come from (the machine's clock); the host's clock without one.
  void SetTimeSource(std::function<timespec()> source);
  DosDate GetDate() override;                 // 2Ah
  DosTime GetTime() override;                 // 2Ch
  int SetDate(const DosDate& date) override;  // 2Bh
  int SetTime(const DosTime& time) override;  // 2Dh

  // ---- environment block: NUL-ended "NAME=value" entries, an empty entry ends it ----
  // Fills the block from the host environment with a fixed DOS-like size.
  void LoadHostEnvironment(char** hostEnvironment) override;

  // ---- programs ----
  // 4B00h: runs `program` (COMSPEC) with the DOS command tail `tail`; returns the DOS error.
  int Execute(const std::string& program, const std::string& tail) override;

  // Fault injection for tests: the n-th write from now (1 = the next) finds the disk full
  // half way; 0 switches it off.
  void FailWriteNumber(int n) { writesBeforeFullDisk_ = n; }

 private:
  struct Drive {
    bool mounted = false;
    std::filesystem::path root;
    // Host names of the directories from the root down to the current directory.
    std::vector<std::string> currentDirectory;
    ConfinedFolder folder;
  };
  struct Handle {
    int fd = -1;
    bool inUse = false;
    bool nullDevice = false;
    bool failed = false;
    // For a replacement: the folder, the file written and the one it replaces at close.
    int folder = -1;
    std::string writtenName;
    std::string replacedName;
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
  // Runs `operation` on the handle of the path's folder; a failure's errno becomes the result.
  template <typename Operation>
  int AtFolder(const ResolvedPath& path, Operation operation);
  int FromErrno(int error, int drive);

  std::array<Drive, kDriveCount> drives_;
  int currentDrive_ = 2;
  std::vector<Handle> handles_;
  timespec HostNow() const;

  int64_t clockOffsetSeconds_ = 0;
  int writesBeforeFullDisk_ = 0;
  std::function<timespec()> timeSource_;
};

}  // namespace okb
