// A host folder mounted as a drive, reached only through its directory handle: every name is
// opened relative to the folder it lies in, symbolic links are followed by hand and only while
// they stay inside the mounted folder, and ".." never climbs above it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace okb {

class ConfinedFolder {
 public:
  ConfinedFolder() = default;
  ~ConfinedFolder();
  ConfinedFolder(ConfinedFolder&& other) noexcept;
  ConfinedFolder& operator=(ConfinedFolder&& other) noexcept;
  ConfinedFolder(const ConfinedFolder&) = delete;
  ConfinedFolder& operator=(const ConfinedFolder&) = delete;

  // Opens the folder; false when `hostFolder` is not one.
  bool Open(const std::string& hostFolder);
  bool IsOpen() const { return root_ >= 0; }
  int root() const { return root_; }

  // The folder reached from the root through `names` (host names; "." and ".." allowed): a
  // directory handle the caller closes, or -1 with errno set. A name or link that leads
  // outside the mounted folder fails with ENOTDIR, as a missing folder on the way does.
  // `real`, when given, receives the names of the folder reached, without links.
  int OpenFolder(const std::vector<std::string>& names,
                 std::vector<std::string>* real = nullptr) const;

  // The entry `name` of the folder `names` with every link of its own followed: the handle of
  // the folder it really lies in (closed by the caller) and its name there, or -1 with errno.
  // A name that does not exist resolves to itself.
  int ResolveEntry(const std::vector<std::string>& names, const std::string& name,
                   std::string* realName) const;

  // Opens the entry as open(2) would with `flags`, never following a link outside.
  int OpenEntry(const std::vector<std::string>& names, const std::string& name, int flags,
                mode_t mode = 0) const;

 private:
  // Splits a link's target into names from the root: false when it points outside.
  bool TargetNames(const std::vector<std::string>& from, const std::string& target,
                   std::vector<std::string>* names) const;

  int root_ = -1;
  std::string rootPath_;
};

}  // namespace okb
