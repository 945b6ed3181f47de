// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safe_save.h"

#include "platform/posix/posix_file.h"
#include "platform/refused_for_tests.h"
#include "platform/stop_requests.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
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
constexpr char kTemporaryEnding[] = ".tmp";
constexpr char kBase36[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kRandomLength = 12;  // about 62 bits: no user names a file so by chance

// The calls the tests make fail, as a file system that does not have them.
std::array<std::atomic<int>, testing::kRefusedCalls> g_refused{};

// The error a test set for `call`, in errno; 0 where the call is to be made.
int RefusedByTest(testing::RefusedCall call) { return g_refused[static_cast<std::size_t>(call)].load(); }

int Refuse(int error) {
  errno = error;
  return -1;
}

// Errors of a file system that lacks a call, not of the call's arguments or rights.
bool LacksTheCall(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP || error == EPERM ||
         error == EXDEV;
}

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

// The file cut to `size`, where it is longer: some file systems (FUSE's FAT) refuse every
// truncation, also one that changes nothing.
bool CutTo(int fd, std::size_t size) {
  struct stat status {};
  if (fstat(fd, &status) == 0 && status.st_size == static_cast<off_t>(size)) return true;
  const int refused = RefusedByTest(testing::RefusedCall::Truncate);
  return (refused ? Refuse(refused) : ftruncate(fd, static_cast<off_t>(size))) == 0;
}

Result<> WriteAndSync(int fd, Bytes bytes, const SaveFaults* halfDone, std::size_t* reached = nullptr) {
  if (Result<> written = WriteAll(fd, bytes, halfDone, reached); !written) return written;
  if (!CutTo(fd, bytes.size()) || fsync(fd) != 0) return LastFailure();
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
    if (!shown.empty() && shown.back() != '/') shown += '/';
    shown += name;
  }
}

// kRandomLength random letters and digits.
std::string RandomTag() {
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> digit(0, sizeof kBase36 - 2);
  std::string digits(kRandomLength, '0');
  for (char& c : digits) c = kBase36[digit(generator)];
  return digits;
}

// A name beside `target` that no file has yet: `prefix`, the target's name, `tag`, random,
// `ending`; the target's name cut short where the whole would be longer than a name may be.
std::string NameBeside(const std::string& target, const char* prefix, const char* tag, const char* ending) {
  constexpr std::size_t kNameMax = 255;  // bytes, as the usual file systems allow
  const std::string prefixText(prefix), tagText(tag), endingText(ending);
  const std::size_t room = kNameMax - prefixText.size() - tagText.size() - kRandomLength - endingText.size();
  return prefixText + target.substr(0, room) + tagText + RandomTag() + endingText;
}

std::string TemporaryName(const std::string& target) {
  return NameBeside(target, kTemporaryPrefix, kTemporaryTag, kTemporaryEnding);
}

// Whether `name` is one this layer gives its temporaries: the prefix, a name, the tag,
// exactly kRandomLength letters or digits and the ending.
bool IsTemporaryName(const std::string& name) {
  const std::string tag(kTemporaryTag), ending(kTemporaryEnding);
  const std::size_t fixed = sizeof kTemporaryPrefix - 1 + tag.size() + kRandomLength + ending.size();
  if (name.size() <= fixed || name.rfind(kTemporaryPrefix, 0) != 0 ||
      name.compare(name.size() - ending.size(), ending.size(), ending) != 0) {
    return false;
  }
  const std::size_t digits = name.size() - ending.size() - kRandomLength;
  return name.compare(digits - tag.size(), tag.size(), tag) == 0 &&
         name.find_first_not_of(kBase36, digits) == name.size() - ending.size();
}

// A new file beside the place's with a name of its own, or -1 with errno set.
int CreateBeside(const Place& place, const char* prefix, const char* tag, const char* ending, mode_t mode,
                 std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = NameBeside(place.name, prefix, tag, ending);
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
    const int fd = CreateBeside(place, kTemporaryPrefix, kTemporaryTag, kTemporaryEnding, mode, name);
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

// A new file under a name that has none, written in place: where the folder takes no
// temporary that a rename could name, or no rename. Removed again on a failure.
Result<> WriteNew(const Place& place, Bytes bytes, const SaveFaults* faults) {
  const int folder = place.folder->get();
  Descriptor file(
      openat(folder, place.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (!file.Valid()) return LastFailure();
  Result<> written = WriteAndSync(file.get(), bytes, faults);
  if (written && !file.Close()) written = LastFailure();
  if (!written) {
    unlinkat(folder, place.name.c_str(), 0);
    return written;
  }
  SyncFolder(place);
  return {};
}

// A new file that replaces the old one (of status `old`, if there is one) once whole. An
// empty optional where the new file could not be what the old one was, or the file system
// cannot put it in the old one's place: then the file is written in place.
std::optional<Result<>> Replace(const Place& place, Bytes bytes, const struct stat* old,
                                const SaveFaults* faults, bool unnamed = true) {
  const mode_t mode = old ? 0600 : 0666;  // a new file's mode as the umask makes it
  const int folder = place.folder->get();
  // Unnamed until whole, where the system allows: a crash leaves nothing behind. Naming it
  // then takes /proc, which a chroot may lack.
  static const bool canName = access("/proc/self/fd", X_OK) == 0;
  int fd = -1;
  if (unnamed && canName) {
    const int refused = RefusedByTest(testing::RefusedCall::UnnamedFile);
    fd = refused ? Refuse(refused) : openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  }
  std::string temporary;
  if (fd < 0) fd = CreateTemporary(place, mode, &temporary);
  Descriptor file(fd);
  const auto failed = [&](std::optional<Result<>> outcome) {
    if (!temporary.empty()) unlinkat(folder, temporary.c_str(), 0);
    return outcome;
  };
  if (!file.Valid()) {
    if (old) return std::nullopt;
    // A folder that takes no second file: the new one written under its own name.
    if (LacksTheCall(errno)) return WriteNew(place, bytes, faults);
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
    temporary = TemporaryName(place.name);
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    const int refused = RefusedByTest(testing::RefusedCall::NamingUnnamed);
    if ((refused ? Refuse(refused)
                 : linkat(AT_FDCWD, self.c_str(), folder, temporary.c_str(), AT_SYMLINK_FOLLOW)) != 0) {
      temporary.clear();
      // A file system that makes unnamed files but cannot name them: a named temporary.
      if (LacksTheCall(errno)) return Replace(place, bytes, old, nullptr, false);
      return LastFailure();
    }
  }
  if (faults && faults->named) faults->named();
  // The lock outlives the close, which shows a late write error, until the rename.
  const Descriptor lock(dup(file.get()));
  if (!file.Close()) return failed(LastFailure());
  const int refused = RefusedByTest(testing::RefusedCall::Rename);
  if ((refused ? Refuse(refused) : renameat(folder, temporary.c_str(), folder, place.name.c_str())) != 0) {
    const int error = errno;
    failed(std::nullopt);
    // A file system without renames: written in place, an old file as a new one.
    if (LacksTheCall(error)) {
      if (old) return std::nullopt;
      return WriteNew(place, bytes, nullptr);
    }
    return Failure{ErrorReason(error)};
  }
  SyncFolder(place);
  return Result<>();
}

// Over the old content of the file itself, which keeps everything else it had. The old
// content stays in memory and, where the folder allows, in a copy beside the file that
// outlives even a crash; any failure puts it back.
const char* const kKeptReason = "to je ena od datotek, ki jih program bere, zato je ne prepiše";

bool IsKept(const struct stat& status, const KeptFiles& kept) {
  const FileIdentity identity = posix::StatusFrom(status).identity;
  return std::find(kept.begin(), kept.end(), identity) != kept.end();
}

Result<> WriteInPlace(const Place& place, Bytes bytes, const SaveFaults* faults, const KeptFiles& kept) {
  Descriptor file(openat(place.folder->get(), place.name.c_str(),
                         O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  struct stat status {};
  if (!file.Valid() || fstat(file.get(), &status) != 0) return LastFailure();
  if (std::string why = posix::NotRegularReason(status.st_mode); !why.empty()) return Failure{why};
  // Looked at again on the file opened: the name may lead to another meanwhile.
  if (IsKept(status, kept)) return Failure{kKeptReason};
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
    Descriptor copyFile(CreateBeside(place, "", ".kopija-", "", 0600, &copy));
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
    return WriteAll(file.get(), changed, nullptr) && CutTo(file.get(), old.size()) && fsync(file.get()) == 0;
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

Result<> WriteAt(const Place& place, Bytes bytes, const SaveFaults* faults, const KeptFiles& kept) {
  const int folder = place.folder->get();
  struct stat old {};
  if (fstatat(folder, place.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return LastFailure();
    return *Replace(place, bytes, nullptr, faults);
  }
  // By its type, before anything opens it: a FIFO or a device may block or act.
  if (std::string why = posix::NotRegularReason(old.st_mode); !why.empty()) return Failure{why};
  if (IsKept(old, kept)) return Failure{kKeptReason};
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
  return WriteInPlace(place, bytes, faults, kept);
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

Result<> WriteFileSafely(const std::filesystem::path& path, Bytes bytes, const SaveFaults* faults,
                         const KeptFiles& kept) {
  const StopsDeferred deferred;
  const Result<Place> place = Reach(path.native());
  if (!place) return Failure{place.Reason()};
  RemoveLeftTemporaries(*place);
  return WriteAt(*place, bytes, faults, kept);
}

namespace testing {

void RefuseForTests(RefusedCall call, int error) { g_refused[static_cast<std::size_t>(call)] = error; }

}  // namespace testing

GatheredWrites::GatheredWrites(KeptFiles kept) : m_kept(std::move(kept)) {
  // Each staged file holds its temporary's lock open: a round before they take a quarter
  // of the descriptors the process may have.
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    m_roundFiles =
        std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur) / 4, 1, kGatheredRoundFiles);
}

GatheredWrites::~GatheredWrites() {
  for (const Staged& staged : m_staged) {
    const auto* held = static_cast<const Held*>(staged.held.get());
    unlinkat(held->place.folder->get(), held->temporary.c_str(), 0);
  }
}

Result<> GatheredWrites::Write(const std::filesystem::path& path, Bytes bytes) {
  const StopsDeferred deferred;
  Result<Place> place = Reach(path.native());
  if (!place) return platform::Failure{place.Reason()};
  // Looked for once a folder in a batch, and held open once for all its files.
  struct stat folder {};
  if (fstat(place->folder->get(), &folder) == 0) {
    const std::pair<std::uint64_t, std::uint64_t> identity{folder.st_dev, folder.st_ino};
    if (m_looked.insert(identity).second) RemoveLeftTemporaries(*place);
    std::shared_ptr<void>& open = m_folders[identity];
    if (open)
      place->folder = std::static_pointer_cast<Descriptor>(open);
    else
      open = place->folder;
  }
  struct stat old {};
  if (fstatat(place->folder->get(), place->name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
    return WriteAt(*place, bytes, nullptr, m_kept);
  auto held = std::make_shared<Held>();
  held->place = *place;
  int fd = CreateTemporary(*place, 0666, &held->temporary);
  if (fd < 0 && errno == EMFILE && !m_staged.empty()) {
    // The descriptors ran out all the same (others hold some): this round first.
    PlaceRound();
    fd = CreateTemporary(*place, 0666, &held->temporary);
  }
  Descriptor file(fd);
  if (!file.Valid()) {
    // A folder that takes no second file: written under its own name at once.
    if (LacksTheCall(errno)) return WriteNew(*place, bytes, nullptr);
    return LastFailure();
  }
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

namespace {

// The temporary `held` under its name, never over a file that came meanwhile: EEXIST then.
// Where the file system has no rename that keeps a file, a link and the temporary's removal;
// where it has no links either, a rename once the name was seen free.
bool NameWithoutReplacing(const Held& held) {
  const int folder = held.place.folder->get();
  const char* from = held.temporary.c_str();
  const char* to = held.place.name.c_str();
  int refused = RefusedByTest(testing::RefusedCall::RenameNoReplace);
  if ((refused ? Refuse(refused) : renameat2(folder, from, folder, to, RENAME_NOREPLACE)) == 0) return true;
  if (!LacksTheCall(errno)) return false;
  refused = RefusedByTest(testing::RefusedCall::Link);
  if ((refused ? Refuse(refused) : linkat(folder, from, folder, to, 0)) == 0) {
    unlinkat(folder, from, 0);
    return true;
  }
  if (!LacksTheCall(errno)) return false;
  struct stat status {};
  if (fstatat(folder, to, &status, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  refused = RefusedByTest(testing::RefusedCall::Rename);
  return (refused ? Refuse(refused) : renameat(folder, from, folder, to)) == 0;
}

}  // namespace

void GatheredWrites::PlaceRound() {
  const StopsDeferred deferred;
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
    if (NameWithoutReplacing(held)) continue;
    std::string why = ErrorReason(errno);
    // A file that came meanwhile is written safely instead; so is the picture where the
    // file system has no rename at all.
    if (errno == EEXIST || LacksTheCall(errno)) {
      const std::optional<std::vector<std::byte>> content = ReadWhole(folder, held.temporary);
      why = content ? WriteFileSafely(staged.path, *content, nullptr, m_kept).Reason() : ErrorReason(errno);
    }
    unlinkat(folder, held.temporary.c_str(), 0);
    if (!why.empty()) m_failures.push_back({staged.path, why});
  }
  // The new names on the disk too.
  for (const auto& [identity, folder] : folders) fsync(folder);
  m_staged.clear();
  m_folders.clear();
}

}  // namespace tavorin::platform
