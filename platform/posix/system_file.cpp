// SPDX-License-Identifier: GPL-3.0-or-later
// The safe save's calls on POSIX. The Linux ones (O_TMPFILE, renameat2, syncfs, /proc) are
// fast paths, each with the plain POSIX way beside it, which TAVORIN_PLAIN_POSIX forces.
#include "platform/system_file.h"

#include "platform/posix/posix_file.h"
#include "platform/test_hooks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#if defined(__linux__) && !defined(TAVORIN_PLAIN_POSIX)
#define TAVORIN_LINUX_CALLS 1
#else
#define TAVORIN_LINUX_CALLS 0
#endif

namespace tavorin::platform::system {

using posix::Descriptor;

struct Place {
  std::shared_ptr<Descriptor> folder;
  std::string folderPath;  // as reached, for messages
  Name name;
};

namespace {

constexpr int kMaxSymlinkHops = 40;
const char* const kStrangersLink =
    "povezava v skupni mapi je od drugega uporabnika, zato ji program ne sledi";
const char* const kReadOnly = "datoteka je samo za branje";

int FolderOf(const Place& place) { return place.folder->get(); }
int Fd(const File& file) { return static_cast<int>(file.get()); }

// -1 with errno set to a test's refusal.
int Refuse(int error) {
  errno = error;
  return -1;
}

// The error of a call that returned -1, 0 for one that did not.
Error Outcome(int result) { return result == -1 ? errno : 0; }

// A folder on the way, for looking up names in it: searching needs no right to read it.
int OpenFolderOnTheWay(int at, const char* name) {
#if TAVORIN_LINUX_CALLS && defined(O_PATH)
  return openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
#elif defined(O_SEARCH)
  return openat(at, name, O_SEARCH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
#else
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
#endif
}

// The kernel's protected_symlinks rule, whether or not the kernel applies it: a link in a
// sticky folder that all may write is followed only when it is the user's own or the
// folder owner's, so that nobody can lead another user's write out of a shared folder.
bool MayFollow(int folder, const struct stat& link) {
  struct stat status {};
  if (fstat(folder, &status) != 0) return false;
  if ((status.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return link.st_uid == geteuid() || link.st_uid == status.st_uid;
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start && path.compare(start, end - start, ".") != 0)
      parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// /proc names every open descriptor: where it is there, Linux-only paths through it.
bool HasProc() {
#if TAVORIN_LINUX_CALLS
  static const bool hasProc = access("/proc/self/fd", X_OK) == 0;
  return hasProc;
#else
  return false;
#endif
}

// The access list of a file shared with other users through one, copied onto the new file
// that replaces it. False where the file has one that could not be copied.
bool CopyAccessList(const Place& place, int to) {
#if defined(__linux__)
  static constexpr char kName[] = "system.posix_acl_access";
  // Through /proc where there is one; else through the file, which needs the right to read it.
  const std::string path =
      HasProc() ? "/proc/self/fd/" + std::to_string(FolderOf(place)) + '/' + place.name : "";
  const Descriptor file(!path.empty() ? -1
                                      : openat(FolderOf(place), place.name.c_str(),
                                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (path.empty() && !file.Valid()) return false;
  const auto get = [&](void* data, std::size_t size) {
    return !path.empty() ? lgetxattr(path.c_str(), kName, data, size)
                         : fgetxattr(file.get(), kName, data, size);
  };
  const ssize_t size = get(nullptr, 0);
  if (size < 0) return errno == ENODATA || errno == ENOTSUP;  // none to keep
  if (size == 0) return true;
  std::vector<char> list(static_cast<std::size_t>(size));
  return get(list.data(), list.size()) == size && fsetxattr(to, kName, list.data(), list.size(), 0) == 0;
#else
  // No call of this system reads an access list: the owner and the mode are what is kept.
  (void)place;
  (void)to;
  return true;
#endif
}

// Held while a temporary is in use, so that a later run knows it from one left by a killed
// process. False where the file lost its name to such a run before the lock was taken.
bool HoldTemporary(int fd) {
  if (flock(fd, LOCK_EX) != 0) return true;  // a file system without locks: nothing is removed there
  struct stat status {};
  return fstat(fd, &status) == 0 && status.st_nlink > 0;
}

Error Rename(int folder, const char* from, const char* to) {
  const int refused = RefusedByTest(testing::RefusedCall::Rename);
  return Outcome(refused ? Refuse(refused) : renameat(folder, from, folder, to));
}

}  // namespace

const std::intptr_t File::kNone = -1;

Error File::Close() {
  const int fd = static_cast<int>(Release());
  return fd < 0 ? 0 : Outcome(close(fd));
}

Failure FailureOf(Error error) { return {ErrorReason(error)}; }

bool LacksTheCall(Error error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP || error == EPERM ||
         error == EXDEV;
}

bool NameTaken(Error error) { return error == EEXIST; }
bool OutOfHandles(Error error) { return error == EMFILE; }
Error NoSuchFile() { return ENOENT; }
Error NoSpace() { return ENOSPC; }

Result<PlaceRef> Reach(const std::filesystem::path& given) {
  const std::string& path = given.native();
  if (path.empty()) return FailureOf(ENOENT);
  std::vector<std::string> rest = Components(path);
  std::reverse(rest.begin(), rest.end());  // the next component last
  const auto start = [](bool absolute, std::string* shown) {
    *shown = absolute ? "/" : "";
    return OpenFolderOnTheWay(AT_FDCWD, absolute ? "/" : ".");
  };
  std::string shown;
  auto folder = std::make_shared<Descriptor>(start(path.front() == '/', &shown));
  if (!folder->Valid()) return posix::LastFailure();
  if (rest.empty()) return FailureOf(EISDIR);
  for (int hops = 0;;) {
    const std::string name = std::move(rest.back());
    rest.pop_back();
    const bool last = rest.empty();
    struct stat status {};
    if (name != ".." && fstatat(folder->get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
      if (!MayFollow(folder->get(), status)) return Failure{kStrangersLink};
      if (++hops > kMaxSymlinkHops) return FailureOf(ELOOP);
      std::string target(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1, '\0');
      const ssize_t size = readlinkat(folder->get(), name.c_str(), target.data(), target.size());
      if (size < 0) return posix::LastFailure();
      if (size == 0 || static_cast<std::size_t>(size) >= target.size()) return FailureOf(ENOENT);
      target.resize(static_cast<std::size_t>(size));
      const std::vector<std::string> parts = Components(target);
      if (parts.empty()) return FailureOf(EISDIR);
      rest.insert(rest.end(), parts.rbegin(), parts.rend());
      if (target.front() == '/') {
        folder = std::make_shared<Descriptor>(start(true, &shown));
        if (!folder->Valid()) return posix::LastFailure();
      }
      continue;
    }
    if (last) {
      if (name == "..") return FailureOf(EISDIR);
      // Read access where there is one: a folder is flushed and listed through it.
      const int readable = openat(folder->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (readable >= 0) folder = std::make_shared<Descriptor>(readable);
      return std::make_shared<Place>(
          Place{std::move(folder), shown.empty() ? std::string(".") : shown, name});
    }
    auto next = std::make_shared<Descriptor>(OpenFolderOnTheWay(folder->get(), name.c_str()));
    if (!next->Valid()) return posix::LastFailure();
    folder = std::move(next);
    if (!shown.empty() && shown.back() != '/') shown += '/';
    shown += name;
  }
}

const Name& NameOf(const Place& place) { return place.name; }

std::string Shown(const Place& place, const Name& name) {
  const std::string& folder = place.folderPath;
  return folder.empty() ? name : folder.back() == '/' ? folder + name : folder + '/' + name;
}

std::optional<FileIdentity> FolderIdentity(const Place& place) {
  struct stat status {};
  if (fstat(FolderOf(place), &status) != 0) return std::nullopt;
  return posix::StatusFrom(status).identity;
}

void ShareFolder(Place& place, const Place& opened) { place.folder = opened.folder; }

void SyncFolder(const Place& place) { fsync(FolderOf(place)); }

std::vector<Name> Entries(const Place& place) {
  std::vector<Name> names;
  const int listing = openat(FolderOf(place), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return names;
  DIR* folder = fdopendir(listing);
  if (!folder) {
    close(listing);
    return names;
  }
  while (const dirent* entry = readdir(folder)) names.emplace_back(entry->d_name);
  closedir(folder);
  return names;
}

void RemoveIfLeft(const Place& place, const Name& name) {
  const int folder = FolderOf(place);
  int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fd = openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const Descriptor file(fd);
  struct stat status {
  }, named{};
  if (!file.Valid() || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_uid != geteuid() || flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    return;
  }
  // Still the file under that name.
  if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == status.st_dev &&
      named.st_ino == status.st_ino) {
    unlinkat(folder, name.c_str(), 0);
  }
}

void Remove(const Place& place, const Name& name) { unlinkat(FolderOf(place), name.c_str(), 0); }

Result<std::optional<Existing>> LookAt(const Place& place) {
  struct stat status {};
  if (fstatat(FolderOf(place), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::optional<Existing>();
    return posix::LastFailure();
  }
  return std::optional<Existing>(
      Existing{posix::StatusFrom(status), posix::NotRegularReason(status.st_mode)});
}

std::string WriteRefusal(const Place& place, const Existing& existing) {
  // Also for root, who may write anyway: the mode says the file is to stay as it is.
  if ((existing.status.mode & 0222) == 0) return kReadOnly;
  if (faccessat(FolderOf(place), place.name.c_str(), W_OK, AT_EACCESS) != 0) {
    // Said as it is: a disk that takes no writes at all is another matter than one file.
    if (errno == EROFS) return ErrorReason(EROFS);
    return kReadOnly;
  }
  return {};
}

Result<std::size_t> WriteSome(const File& file, std::span<const std::byte> bytes, std::uint64_t offset) {
  for (;;) {
    const ssize_t written = pwrite(Fd(file), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return posix::LastFailure();
    return static_cast<std::size_t>(written);
  }
}

Result<std::size_t> ReadSome(const File& file, std::span<std::byte> buffer, std::uint64_t offset) {
  for (;;) {
    const ssize_t count = pread(Fd(file), buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return posix::LastFailure();
    return static_cast<std::size_t>(count);
  }
}

Error CutTo(const File& file, std::uint64_t size) {
  // Some file systems (FUSE's FAT) refuse every truncation, also one that changes nothing.
  struct stat status {};
  if (fstat(Fd(file), &status) == 0 && static_cast<std::uint64_t>(status.st_size) == size) return 0;
  const int refused = RefusedByTest(testing::RefusedCall::Truncate);
  return Outcome(refused ? Refuse(refused) : ftruncate(Fd(file), static_cast<off_t>(size)));
}

Error Flush(const File& file) { return Outcome(fsync(Fd(file))); }

File CreateNew(const Place& place, const Name& name, bool own, Error* error) {
  const int fd = openat(FolderOf(place), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        own ? 0600 : 0666);
  *error = Outcome(fd);
  return File(fd);
}

File OpenInPlace(const Place& place, Existing* existing, Error* error) {
  File file(
      openat(FolderOf(place), place.name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  struct stat status {};
  if (!file.Valid() || fstat(Fd(file), &status) != 0) {
    *error = errno;
    return File();
  }
  *existing = {posix::StatusFrom(status), posix::NotRegularReason(status.st_mode)};
  return file;
}

File OpenToRead(const Place& place, const Name& name, Error* error) {
  const int fd = openat(FolderOf(place), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  *error = Outcome(fd);
  return File(fd);
}

Error CreateTemporary(const Place& place, bool replacing, bool unnamed, Temporary* temporary) {
  // Unnamed until whole, where the system allows: a crash leaves nothing behind. Naming it
  // then takes /proc, which a chroot may lack.
#if TAVORIN_LINUX_CALLS && defined(O_TMPFILE)
  if (unnamed && HasProc()) {
    const mode_t mode = replacing ? 0600 : 0666;  // a new file's mode as the umask makes it
    const int refused = RefusedByTest(testing::RefusedCall::UnnamedFile);
    const int fd =
        refused ? Refuse(refused) : openat(FolderOf(place), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      temporary->file = File(fd);
      temporary->name.clear();
      return 0;
    }
  }
#else
  (void)unnamed;
#endif
  for (int attempt = 0; attempt < 100; ++attempt) {
    Error error = 0;
    temporary->name = TemporaryNameBeside(place.name);
    File file = CreateNew(place, temporary->name, replacing, &error);
    if (!file.Valid()) {
      temporary->name.clear();
      if (NameTaken(error)) continue;
      return error;
    }
    if (HoldTemporary(Fd(file))) {
      temporary->file = std::move(file);
      return 0;
    }
  }
  temporary->name.clear();
  return EEXIST;
}

bool TakeOver(const Place& place, Temporary& temporary, const Existing& old) {
  const int fd = Fd(temporary.file);
  struct stat made {};
  if (fstat(fd, &made) != 0) return false;
  const FileStatus& was = old.status;
  if ((made.st_uid != was.owner || made.st_gid != was.group) &&
      fchown(fd, static_cast<uid_t>(*was.owner), static_cast<gid_t>(*was.group)) != 0) {
    return false;
  }
  // After the owner: a change of owner clears the set-id bits.
  if (fchmod(fd, static_cast<mode_t>(was.mode & 07777)) != 0) return false;
  // After the mode, which would change the list's mask; in place where it cannot be kept.
  return CopyAccessList(place, fd);
}

Error NameTemporary(const Place& place, Temporary& temporary) {
  if (!temporary.name.empty()) return 0;
#if TAVORIN_LINUX_CALLS
  // Held before it has a name, so that no other run takes it for one left behind.
  flock(Fd(temporary.file), LOCK_EX);
  Name name = TemporaryNameBeside(place.name);
  const std::string self = "/proc/self/fd/" + std::to_string(Fd(temporary.file));
  const int refused = RefusedByTest(testing::RefusedCall::NamingUnnamed);
  if ((refused ? Refuse(refused)
               : linkat(AT_FDCWD, self.c_str(), FolderOf(place), name.c_str(), AT_SYMLINK_FOLLOW)) != 0) {
    return errno;
  }
  temporary.name = std::move(name);
  return 0;
#else
  (void)place;
  return ENOTSUP;  // never unnamed here
#endif
}

Error KeepTemporary(Temporary& temporary) {
  // The lock outlives the close, which shows a late write error, until the file is placed.
  temporary.hold = File(dup(Fd(temporary.file)));
  return temporary.file.Close();
}

void DropTemporary(const Place& place, Temporary& temporary) {
  if (!temporary.name.empty()) unlinkat(FolderOf(place), temporary.name.c_str(), 0);
  temporary.name.clear();
  (void)temporary.file.Close();
  (void)temporary.hold.Close();
}

bool HeldElsewhere(const Place&) { return false; }  // POSIX lets a file be replaced while open

std::optional<Result<>> ReplaceWith(const Place& place, Temporary& temporary) {
  const Error error = Rename(FolderOf(place), temporary.name.c_str(), place.name.c_str());
  if (error == 0) {
    temporary.name.clear();
    return Result<>();
  }
  // A file system without renames: written in place.
  if (LacksTheCall(error)) return std::nullopt;
  return FailureOf(error);
}

Error NameWithoutReplacing(const Place& place, Temporary& temporary) {
  const int folder = FolderOf(place);
  const char* from = temporary.name.c_str();
  const char* to = place.name.c_str();
  const auto placed = [&] {
    temporary.name.clear();
    return 0;
  };
  int refused = 0;
#if TAVORIN_LINUX_CALLS && defined(RENAME_NOREPLACE)
  refused = RefusedByTest(testing::RefusedCall::RenameNoReplace);
  if ((refused ? Refuse(refused) : renameat2(folder, from, folder, to, RENAME_NOREPLACE)) == 0)
    return placed();
  if (!LacksTheCall(errno)) return errno;
#endif
  // A link, which never replaces, and the temporary's name removed.
  refused = RefusedByTest(testing::RefusedCall::Link);
  if ((refused ? Refuse(refused) : linkat(folder, from, folder, to, 0)) == 0) {
    unlinkat(folder, from, 0);
    return placed();
  }
  if (!LacksTheCall(errno)) return errno;
  // No links either: a rename once the name was seen free.
  struct stat status {};
  if (fstatat(folder, to, &status, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (const Error error = Rename(folder, from, to)) return error;
  return placed();
}

Failure PlacingFailure(Error error, const Place&) { return FailureOf(error); }

std::optional<std::size_t> StagingLimit() {
  // Each staged file holds its temporary's lock open.
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::size_t>(limit.rlim_cur) / 4;
}

std::vector<std::string> SyncStaged(std::span<const std::unique_ptr<Staged>> staged) {
  std::vector<std::string> errors(staged.size());
#if TAVORIN_LINUX_CALLS
  // One flush of each file system the files are on, instead of one wait a file.
  std::map<std::uint64_t, int> volumes;
  for (const auto& file : staged) {
    if (const std::optional<FileIdentity> folder = FolderIdentity(*file->place))
      volumes.emplace(folder->volume, FolderOf(*file->place));
  }
  std::string error;
  for (const auto& [volume, folder] : volumes) {
    if (syncfs(folder) != 0) error = ErrorReason(errno);
  }
  std::fill(errors.begin(), errors.end(), error);
#else
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (fsync(Fd(staged[i]->temporary.hold)) != 0) errors[i] = ErrorReason(errno);
  }
#endif
  return errors;
}

}  // namespace tavorin::platform::system
