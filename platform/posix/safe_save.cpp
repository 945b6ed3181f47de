// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safe_save.h"

#include "platform/posix/posix_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace tavorin::platform {

namespace {

using posix::Descriptor;
using posix::LastFailure;

constexpr std::size_t kChunk = std::size_t{64} * 1024;
constexpr int kMaxSymlinkHops = 40;
constexpr char kTemporaryPrefix[] = ".";
constexpr char kTemporaryTag[] = ".tavorin-";
constexpr char kBase36[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kRandomMax = 7;  // a 32-bit number in base 36

const char* const kStrangersLink =
    "povezava v skupni mapi je od drugega uporabnika, zato ji program ne sledi";

void HalfDone(const SaveFaults* faults) {
  if (faults && faults->halfDone) faults->halfDone();
}

// All of `bytes` at offset 0, in chunks; `halfDone` is called after the first of several.
// `reached`, if given, is how far the file was written, also on a failure.
Result<> WriteAll(int fd, Bytes bytes, const SaveFaults* halfDone, std::size_t* reached = nullptr) {
  std::size_t ignored = 0;
  std::size_t& done = reached ? *reached : ignored;
  for (done = 0; done < bytes.size();) {
    const std::size_t size = std::min(kChunk, bytes.size() - done);
    const ssize_t written = pwrite(fd, bytes.data() + done, size, static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return LastFailure();
    if (written == 0) return Failure{ErrorReason(ENOSPC)};
    done += static_cast<std::size_t>(written);
    if (halfDone && done < bytes.size()) {
      HalfDone(halfDone);
      halfDone = nullptr;
    }
  }
  return {};
}

Result<> WriteAndSync(int fd, Bytes bytes, const SaveFaults* halfDone, std::size_t* reached = nullptr) {
  if (Result<> written = WriteAll(fd, bytes, halfDone, reached); !written) return written;
  if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || fsync(fd) != 0) return LastFailure();
  return {};
}

// The folder a file is written in, open, and the file's name in it. Every call on the file
// goes from the folder, so that nothing renamed or linked meanwhile on the way leads the
// write elsewhere.
struct Place {
  std::shared_ptr<Descriptor> folder;
  std::string folderPath;  // as reached, for messages
  std::string name;
  std::string Path(const std::string& entry) const {
    return folderPath.empty()         ? entry
           : folderPath.back() == '/' ? folderPath + entry
                                      : folderPath + '/' + entry;
  }
};

// A folder on the way, for looking up names in it: searching needs no right to read it.
int OpenFolderOnTheWay(int at, const char* name) {
#ifdef O_PATH
  return openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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

// The folder and name a save of `path` writes to: each component looked up from the folder
// before it, links followed by the rule above, the last one never opened through a link.
Result<Place> Reach(const std::string& path) {
  if (path.empty()) return Failure{ErrorReason(ENOENT)};
  std::vector<std::string> rest = Components(path);
  std::reverse(rest.begin(), rest.end());  // the next component last
  const auto start = [](bool absolute, std::string* shown) {
    *shown = absolute ? "/" : "";
    return OpenFolderOnTheWay(AT_FDCWD, absolute ? "/" : ".");
  };
  std::string shown;
  auto folder = std::make_shared<Descriptor>(start(path.front() == '/', &shown));
  if (!folder->Valid()) return LastFailure();
  if (rest.empty()) return Failure{ErrorReason(EISDIR)};
  for (int hops = 0;;) {
    const std::string name = std::move(rest.back());
    rest.pop_back();
    const bool last = rest.empty();
    struct stat status {};
    if (name != ".." && fstatat(folder->get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
      if (!MayFollow(folder->get(), status)) return Failure{kStrangersLink};
      if (++hops > kMaxSymlinkHops) return Failure{ErrorReason(ELOOP)};
      std::string target(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1, '\0');
      const ssize_t size = readlinkat(folder->get(), name.c_str(), target.data(), target.size());
      if (size < 0) return LastFailure();
      if (size == 0 || static_cast<std::size_t>(size) >= target.size()) return Failure{ErrorReason(ENOENT)};
      target.resize(static_cast<std::size_t>(size));
      const std::vector<std::string> parts = Components(target);
      if (parts.empty()) return Failure{ErrorReason(EISDIR)};
      rest.insert(rest.end(), parts.rbegin(), parts.rend());
      if (target.front() == '/') {
        folder = std::make_shared<Descriptor>(start(true, &shown));
        if (!folder->Valid()) return LastFailure();
      }
      continue;
    }
    if (last) {
      if (name == "..") return Failure{ErrorReason(EISDIR)};
      // Read access where there is one: a folder is flushed through it.
      const int readable = openat(folder->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (readable >= 0) folder = std::make_shared<Descriptor>(readable);
      return Place{std::move(folder), shown.empty() ? std::string(".") : shown, name};
    }
    auto next = std::make_shared<Descriptor>(OpenFolderOnTheWay(folder->get(), name.c_str()));
    if (!next->Valid()) return LastFailure();
    folder = std::move(next);
    shown = shown.empty() || shown.back() == '/' ? shown + name : shown + '/' + name;
  }
}

// A 32-bit random number in base 36.
std::string RandomTag() {
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uint32_t value = static_cast<std::uint32_t>(generator());
  std::string digits;
  do {
    digits.insert(digits.begin(), kBase36[value % 36]);
    value /= 36;
  } while (value != 0);
  return digits;
}

// A name beside `target` that no file has yet: `prefix`, the target's name, `tag`, random;
// the target's name cut short where the whole would be longer than a name may be.
std::string NameBeside(const std::string& target, const char* prefix, const char* tag) {
  constexpr std::size_t kNameMax = 255;  // bytes, as the usual file systems allow
  const std::string prefixText(prefix), tagText(tag);
  const std::size_t room = kNameMax - prefixText.size() - tagText.size() - kRandomMax;
  return prefixText + target.substr(0, room) + tagText + RandomTag();
}

// Whether `name` is one this layer gives its temporaries.
bool IsTemporaryName(const std::string& name) {
  if (name.rfind(kTemporaryPrefix, 0) != 0) return false;
  const std::size_t tag = name.rfind(kTemporaryTag);
  if (tag == std::string::npos || tag == 0) return false;
  const std::string digits = name.substr(tag + sizeof kTemporaryTag - 1);
  return !digits.empty() && digits.size() <= kRandomMax &&
         digits.find_first_not_of(kBase36) == std::string::npos;
}

// A new file beside the place's with a name of its own, or -1 with errno set.
int CreateBeside(const Place& place, const char* prefix, const char* tag, mode_t mode, std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = NameBeside(place.name, prefix, tag);
    const int fd = openat(place.folder->get(), name->c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Held while a temporary is in use, so that a later run knows it from one left by a killed
// process. False where the file lost its name to such a run before the lock was taken.
bool HoldTemporary(int fd) {
  if (flock(fd, LOCK_EX) != 0) return true;  // a file system without locks: nothing is removed there
  struct stat status {};
  return fstat(fd, &status) == 0 && status.st_nlink > 0;
}

// A temporary of ours beside the file, held while written.
int CreateTemporary(const Place& place, mode_t mode, std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = CreateBeside(place, kTemporaryPrefix, kTemporaryTag, mode, name);
    if (fd < 0 || HoldTemporary(fd)) return fd;
    close(fd);
  }
  return -1;
}

// Temporaries that a killed process left in the place's folder: ours, not held by a process
// that still runs.
void RemoveLeftTemporaries(const Place& place) {
  const int listing = openat(place.folder->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* folder = fdopendir(listing);
  if (!folder) {
    close(listing);
    return;
  }
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    int fd =
        openat(place.folder->get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
      fd = openat(place.folder->get(), name.c_str(),
                  O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const Descriptor file(fd);
    struct stat status {
    }, named{};
    if (!file.Valid() || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid() || flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    // Still the file under that name.
    if (fstatat(place.folder->get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == status.st_dev && named.st_ino == status.st_ino) {
      unlinkat(place.folder->get(), name.c_str(), 0);
    }
  }
  closedir(folder);
}

void SyncFolder(const Place& place) { fsync(place.folder->get()); }

// The file's own path through the folder, for the calls that take a path.
std::optional<std::string> ProcPath(const Place& place) {
  static const bool hasProc = access("/proc/self/fd", X_OK) == 0;
  if (!hasProc) return std::nullopt;
  return "/proc/self/fd/" + std::to_string(place.folder->get()) + '/' + place.name;
}

// The access list of a file shared with other users through one, copied onto the new file
// that replaces it. False where the file has one that could not be copied.
bool CopyAccessList(const Place& place, int to) {
  static constexpr char kName[] = "system.posix_acl_access";
  // Through /proc where there is one; else through the file, which needs the right to read it.
  const std::optional<std::string> path = ProcPath(place);
  const Descriptor file(path ? -1
                             : openat(place.folder->get(), place.name.c_str(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!path && !file.Valid()) return false;
  const auto get = [&](void* data, std::size_t size) {
    return path ? lgetxattr(path->c_str(), kName, data, size) : fgetxattr(file.get(), kName, data, size);
  };
  const ssize_t size = get(nullptr, 0);
  if (size < 0) return errno == ENODATA || errno == ENOTSUP;  // none to keep
  if (size == 0) return true;
  std::vector<char> list(static_cast<std::size_t>(size));
  return get(list.data(), list.size()) == size && fsetxattr(to, kName, list.data(), list.size(), 0) == 0;
}

// A new file that replaces the old one (of status `old`, if there is one) once whole. An
// empty optional where the new file could not be what the old one was.
std::optional<Result<>> Replace(const Place& place, Bytes bytes, const struct stat* old,
                                const SaveFaults* faults) {
  const mode_t mode = old ? 0600 : 0666;  // a new file's mode as the umask makes it
  const int folder = place.folder->get();
  // Unnamed until whole, where the system allows: a crash leaves nothing behind. Naming it
  // then takes /proc, which a chroot may lack.
  static const bool canName = access("/proc/self/fd", X_OK) == 0;
  int fd = canName ? openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
  std::string temporary;
  if (fd < 0) fd = CreateTemporary(place, mode, &temporary);
  Descriptor file(fd);
  const auto failed = [&](std::optional<Result<>> outcome) {
    if (!temporary.empty()) unlinkat(folder, temporary.c_str(), 0);
    return outcome;
  };
  if (!file.Valid()) {
    if (old) return std::nullopt;
    return LastFailure();
  }
  if (old) {
    struct stat made {};
    if (fstat(file.get(), &made) != 0) return failed(std::nullopt);
    if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
        fchown(file.get(), old->st_uid, old->st_gid) != 0) {
      return failed(std::nullopt);
    }
    // After the owner: a change of owner clears the set-id bits.
    if (fchmod(file.get(), old->st_mode & 07777) != 0) return failed(std::nullopt);
    // After the mode, which would change the list's mask; in place where it cannot be kept.
    if (!CopyAccessList(place, file.get())) return failed(std::nullopt);
  }
  if (Result<> written = WriteAndSync(file.get(), bytes, nullptr); !written) return failed(written);
  HalfDone(faults);
  if (temporary.empty()) {
    // Held before it has a name, so that no other run takes it for one left behind.
    flock(file.get(), LOCK_EX);
    temporary = NameBeside(place.name, kTemporaryPrefix, kTemporaryTag);
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    if (linkat(AT_FDCWD, self.c_str(), folder, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      temporary.clear();
      return LastFailure();
    }
  }
  if (faults && faults->named) faults->named();
  // The lock outlives the close, which shows a late write error, until the rename.
  const Descriptor lock(dup(file.get()));
  if (!file.Close() || renameat(folder, temporary.c_str(), folder, place.name.c_str()) != 0)
    return failed(LastFailure());
  SyncFolder(place);
  return Result<>();
}

// Over the old content of the file itself, which keeps everything else it had. The old
// content stays in memory and, where the folder allows, in a copy beside the file that
// outlives even a crash; any failure puts it back.
Result<> WriteInPlace(const Place& place, Bytes bytes, const SaveFaults* faults) {
  Descriptor file(openat(place.folder->get(), place.name.c_str(),
                         O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  struct stat status {};
  if (!file.Valid() || fstat(file.get(), &status) != 0) return LastFailure();
  if (std::string why = posix::NotRegularReason(status.st_mode); !why.empty()) return Failure{why};
  std::vector<std::byte> old;
  for (;;) {
    const std::size_t start = old.size();
    old.resize(start + kChunk);
    const ssize_t count = pread(file.get(), old.data() + start, kChunk, static_cast<off_t>(start));
    old.resize(start + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return LastFailure();
    if (count == 0) break;
  }

  std::string copy;
  {
    Descriptor copyFile(CreateBeside(place, "", ".kopija-", 0600, &copy));
    if (!copyFile.Valid()) {
      copy.clear();
    } else if (!WriteAndSync(copyFile.get(), old, nullptr) || !copyFile.Close()) {
      unlinkat(place.folder->get(), copy.c_str(), 0);
      copy.clear();
    }
  }
  const auto dropCopy = [&] {
    if (!copy.empty()) unlinkat(place.folder->get(), copy.c_str(), 0);
  };

  std::size_t reached = 0;
  const Result<> written = WriteAndSync(file.get(), bytes, faults, &reached);
  if (written) {
    dropCopy();
    return {};
  }
  std::string why = written.Reason();
  // Only what was overwritten goes back, then the old length: under a file-size limit
  // below the old file's size, the rest could not be written again.
  const auto restore = [&] {
    const Bytes changed = Bytes(old).first(std::min(reached, old.size()));
    return WriteAll(file.get(), changed, nullptr) && ftruncate(file.get(), static_cast<off_t>(old.size())) == 0 &&
           fsync(file.get()) == 0;
  };
  if (restore()) {
    dropCopy();
    why += "; stara vsebina je ostala, kot je bila";
  } else if (!copy.empty()) {
    why += "; stara vsebina je v »" + place.Path(copy) + "«";
  } else {
    why += "; stare vsebine ni bilo mogoče vrniti";
  }
  return Failure{why};
}

// The whole content of the file `name` in `folder`; nothing, with errno set, where it cannot
// be read.
std::optional<std::vector<std::byte>> ReadWhole(int folder, const std::string& name) {
  const Descriptor file(openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!file.Valid()) return std::nullopt;
  std::vector<std::byte> content;
  for (;;) {
    const std::size_t start = content.size();
    content.resize(start + kChunk);
    const ssize_t count = read(file.get(), content.data() + start, kChunk);
    content.resize(start + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) return content;
  }
}

Result<> WriteAt(const Place& place, Bytes bytes, const SaveFaults* faults) {
  const int folder = place.folder->get();
  struct stat old {};
  if (fstatat(folder, place.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return LastFailure();
    return *Replace(place, bytes, nullptr, faults);
  }
  if (std::string why = posix::NotRegularReason(old.st_mode); !why.empty()) return Failure{why};
  // Also for root, who may write anyway: the mode says the file is to stay as it is.
  if ((old.st_mode & 0222) == 0) return Failure{"datoteka je samo za branje"};
  if (faccessat(folder, place.name.c_str(), W_OK, AT_EACCESS) != 0) {
    // Said as it is: a disk that takes no writes at all is another matter than one file.
    if (errno == EROFS) return LastFailure();
    return Failure{"datoteka je samo za branje"};
  }
  if (old.st_nlink == 1) {
    if (std::optional<Result<>> replaced = Replace(place, bytes, &old, faults)) return *replaced;
  }
  return WriteInPlace(place, bytes, faults);
}

// What a staged file holds on this system: where it goes, and its temporary, locked.
struct Held {
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (lock >= 0) close(lock);
  }
  Place place;
  std::string temporary;
  int lock = -1;
};

}  // namespace

Result<> WriteFileSafely(const std::filesystem::path& path, Bytes bytes, const SaveFaults* faults) {
  const Result<Place> place = Reach(path.native());
  if (!place) return Failure{place.Reason()};
  RemoveLeftTemporaries(*place);
  return WriteAt(*place, bytes, faults);
}

GatheredWrites::~GatheredWrites() {
  for (const Staged& staged : m_staged) {
    const auto* held = static_cast<const Held*>(staged.held.get());
    unlinkat(held->place.folder->get(), held->temporary.c_str(), 0);
  }
}

Result<> GatheredWrites::Write(const std::filesystem::path& path, Bytes bytes) {
  const Result<Place> place = Reach(path.native());
  if (!place) return platform::Failure{place.Reason()};
  // Looked for once a folder in a batch.
  struct stat folder {};
  if (fstat(place->folder->get(), &folder) == 0 && m_looked.insert({folder.st_dev, folder.st_ino}).second)
    RemoveLeftTemporaries(*place);
  struct stat old {};
  if (fstatat(place->folder->get(), place->name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
    return WriteAt(*place, bytes, nullptr);
  auto held = std::make_shared<Held>();
  held->place = *place;
  Descriptor file(CreateTemporary(*place, 0666, &held->temporary));
  if (!file.Valid()) return LastFailure();
  Result<> written = WriteAll(file.get(), bytes, nullptr);
  held->lock = dup(file.get());
  if (written && !file.Close()) written = LastFailure();
  if (!written) {
    unlinkat(place->folder->get(), held->temporary.c_str(), 0);
    return written;
  }
  if (m_staged.empty()) m_roundStarted = std::chrono::steady_clock::now();
  m_staged.push_back({path, place->Path(place->name), place->Path(held->temporary), held});
  if (RoundDue()) PlaceRound();
  return {};
}

void GatheredWrites::PlaceRound() {
  // One flush of each file system the files are on, instead of one wait a file.
  std::map<std::pair<dev_t, ino_t>, int> folders;
  for (const Staged& staged : m_staged) {
    const int folder = static_cast<const Held*>(staged.held.get())->place.folder->get();
    struct stat status {};
    if (fstat(folder, &status) == 0) folders.emplace(std::pair{status.st_dev, status.st_ino}, folder);
  }
  std::string syncError;
  for (const auto& [identity, folder] : folders) {
    if (syncfs(folder) != 0) syncError = ErrorReason(errno);
  }
  for (const Staged& staged : m_staged) {
    const auto& held = *static_cast<const Held*>(staged.held.get());
    const int folder = held.place.folder->get();
    if (!syncError.empty()) {
      m_failures.push_back({staged.path, syncError});
      unlinkat(folder, held.temporary.c_str(), 0);
      continue;
    }
    // Never over a file that came meanwhile: that one is written safely instead.
    if (renameat2(folder, held.temporary.c_str(), folder, held.place.name.c_str(), RENAME_NOREPLACE) == 0)
      continue;
    std::string why = ErrorReason(errno);
    if (errno == EEXIST) {
      const std::optional<std::vector<std::byte>> content = ReadWhole(folder, held.temporary);
      why = content ? WriteFileSafely(staged.path, *content).Reason() : ErrorReason(errno);
    }
    unlinkat(folder, held.temporary.c_str(), 0);
    if (!why.empty()) m_failures.push_back({staged.path, why});
  }
  // The new names on the disk too.
  for (const auto& [identity, folder] : folders) fsync(folder);
  m_staged.clear();
}

}  // namespace tavorin::platform
