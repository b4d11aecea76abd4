// Confined name resolution: openat with O_NOFOLLOW for each name, links read and resolved
// here against the names already walked, so that a check and the use it guards are the same
// system call and no link or rename can slip a folder outside in between.
#include "host/confined_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <filesystem>

namespace okb {

namespace {

// As many links as the kernel follows in one path.
constexpr int kLinkLimit = 40;

// Walks paths one name at a time from an open root handle, so the kernel never follows a link on
// its own. Folder walking restarts from the root whenever a name turns out to be a link, with the
// link's target put in front of the names still to come. Entry resolution builds on that walk and
// repeats it while the last name is itself a link. Opening an entry then uses the folder handle
// and final name so obtained. Failures come back as -1 with errno set.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::string name;
  for (char c : text) {
    if (c == '/') {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else {
      name += c;
    }
  }
  if (!name.empty()) names.push_back(name);
  return names;
}

bool ReadLink(int folder, const std::string& name, std::string* target) {
  char buffer[PATH_MAX];
  ssize_t length = readlinkat(folder, name.c_str(), buffer, sizeof buffer);
  // A completely filled buffer may hold a cut-off target, so it counts as a failure.
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer)) return false;
  target->assign(buffer, static_cast<size_t>(length));
  return true;
}

int Fail(int error) {
  errno = error;
  return -1;
}

}  // namespace

ConfinedFolder::~ConfinedFolder() {
  if (root_ >= 0) close(root_);
}

ConfinedFolder::ConfinedFolder(ConfinedFolder&& other) noexcept
    : root_(other.root_), rootPath_(std::move(other.rootPath_)) {
  // The source gives up the handle, so its destructor does not close the one now owned here.
  other.root_ = -1;
}

ConfinedFolder& ConfinedFolder::operator=(ConfinedFolder&& other) noexcept {
  if (this != &other) {
    if (root_ >= 0) close(root_);
    root_ = other.root_;
    rootPath_ = std::move(other.rootPath_);
    other.root_ = -1;
  }
  return *this;
}

bool ConfinedFolder::Open(const std::string& hostFolder) {
  std::error_code error;
  // The canonical path is kept because absolute link targets are compared with it as text.
  std::filesystem::path canonical = std::filesystem::canonical(hostFolder, error);
  if (error) return false;
  int fd = open(canonical.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // The old handle is closed only once the new one is open, so a failed call leaves the earlier
  // folder mounted.
  if (root_ >= 0) close(root_);
  root_ = fd;
  rootPath_ = canonical.string();
  return true;
}

bool ConfinedFolder::TargetNames(const std::vector<std::string>& from, const std::string& target,
                                 std::vector<std::string>* names) const {
  // The prefix must end at a name boundary: with root /srv/disk, /srv/disk/a yields "a" while
  // /srv/disk2/a is refused.
  if (!target.empty() && target[0] == '/') {
    // An absolute link counts when it names a place inside the mounted folder.
    if (target.compare(0, rootPath_.size(), rootPath_) != 0 ||
        (target.size() > rootPath_.size() && target[rootPath_.size()] != '/' && rootPath_ != "/"))
      return false;
    *names = SplitNames(target.substr(rootPath_.size()));
    return true;
  }
  *names = from;
  // A relative target starts from the folder holding the link. Any ".." stays in the list for the
  // walk to resolve.
  for (const std::string& name : SplitNames(target)) names->push_back(name);
  return true;
}

int ConfinedFolder::OpenFolder(const std::vector<std::string>& names,
                               std::vector<std::string>* real) const {
  if (root_ < 0) return Fail(ENOENT);
  std::deque<std::string> pending(names.begin(), names.end());
  // The root is duplicated so that cleanup can close every handle in the list without closing
  // root_. The list stays one longer than `walked`.
  std::vector<int> folders{dup(root_)};
  std::vector<std::string> walked;
  auto closeAll = [&] {
    for (int fd : folders) close(fd);
  };
  if (folders[0] < 0) return -1;
  int links = 0;
  while (!pending.empty()) {
    std::string name = pending.front();
    pending.pop_front();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (walked.empty()) {
        closeAll();
        return Fail(ENOTDIR);
      }
      // Going up returns to the parent handle already held instead of opening "..", which could
      // lead elsewhere if the folder had been moved.
      close(folders.back());
      folders.pop_back();
      walked.pop_back();
      continue;
    }
    int fd = openat(folders.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      folders.push_back(fd);
      walked.push_back(name);
      continue;
    }
    // Saved at once, because reading the link and closing handles can overwrite errno.
    int error = errno;
    std::string target;
    std::vector<std::string> through;
    // Either error can mean a link, but ENOTDIR also comes from a plain file; a successful link
    // read tells them apart.
    if ((error == ELOOP || error == ENOTDIR) && ReadLink(folders.back(), name, &target)) {
      if (++links > kLinkLimit || !TargetNames(walked, target, &through)) {
        closeAll();
        return Fail(ENOTDIR);
      }
      // The walk starts again from the root along the link's target.
      for (size_t i = 1; i < folders.size(); ++i) close(folders[i]);
      folders.resize(1);
      walked.clear();
      // For a/l/b with l pointing to ../c, the walk resumes with a, .., c, b.
      pending.insert(pending.begin(), through.begin(), through.end());
      continue;
    }
    closeAll();
    return Fail(error == ELOOP ? ENOTDIR : error);
  }
  int result = folders.back();
  // Taken off the list before cleanup, since this handle now belongs to the caller.
  folders.pop_back();
  closeAll();
  if (real) *real = walked;
  return result;
}

int ConfinedFolder::ResolveEntry(const std::vector<std::string>& names, const std::string& name,
                                 std::string* realName) const {
  std::vector<std::string> folderNames = names;
  std::string entry = name;
  for (int links = 0;; ++links) {
    std::vector<std::string> real;
    int folder = OpenFolder(folderNames, &real);
    if (folder < 0) return -1;
    struct stat info;
    std::string target;
    // A missing entry ends the loop as well, which lets a caller create a file under the resolved
    // name.
    if (fstatat(folder, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode) ||
        !ReadLink(folder, entry, &target)) {
      *realName = entry;
      return folder;
    }
    close(folder);
    std::vector<std::string> through;
    // The target must end in a real name to look up in its folder, so a link to the root itself or
    // one ending in ".." fails here.
    if (links >= kLinkLimit || !TargetNames(real, target, &through) || through.empty() ||
        through.back() == ".." || through.back() == ".")
      return Fail(ENOTDIR);
    entry = through.back();
    through.pop_back();
    folderNames = through;
  }
}

int ConfinedFolder::OpenEntry(const std::vector<std::string>& names, const std::string& name,
                              int flags, mode_t mode) const {
  std::string realName;
  int folder = ResolveEntry(names, name, &realName);
  if (folder < 0) return -1;
  // O_NOFOLLOW: a link put in the resolved name's place since is not followed either.
  int fd = openat(folder, realName.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  // Kept across the close, which may change errno.
  int error = errno;
  close(folder);
  if (fd < 0) return Fail(error == ELOOP ? ENOTDIR : error);
  return fd;
}

}  // namespace okb
