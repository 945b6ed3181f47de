// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safe_save.h"

#include "platform/posix/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace tavorin::platform {

namespace {

using posix::Descriptor;
using posix::LastFailure;

constexpr std::size_t kChunk = std::size_t{64} * 1024;
constexpr int kMaxSymlinkHops = 40;

void HalfDone(const SaveFaults* faults) {
  if (faults && faults->halfDone) faults->halfDone();
}

// All of `bytes` at offset 0, in chunks; `halfDone` is called after the first of several.
Result<> WriteAll(int fd, Bytes bytes, const SaveFaults* halfDone) {
  for (std::size_t done = 0; done < bytes.size();) {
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

Result<> WriteAndSync(int fd, Bytes bytes, const SaveFaults* halfDone) {
  if (Result<> written = WriteAll(fd, bytes, halfDone); !written) return written;
  if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || fsync(fd) != 0) return LastFailure();
  return {};
}

// The file a save changes: symlinks followed, also to a target not there yet.
std::string ResolveSymlinks(std::string name) {
  for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t size = readlink(name.c_str(), target.data(), target.size());
    if (size < 0 || static_cast<std::size_t>(size) >= target.size()) return name;
    target.resize(static_cast<std::size_t>(size));
    if (target.front() != '/') {
      const std::size_t slash = name.rfind('/');
      if (slash != std::string::npos) target.insert(0, name, 0, slash + 1);
    }
    name = target;
  }
  return name;
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string(".")
         : slash == 0               ? std::string("/")
                                    : name.substr(0, slash);
}

// A 32-bit random number in base 36.
std::string RandomTag() {
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uint32_t value = static_cast<std::uint32_t>(generator());
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
    value /= 36;
  } while (value != 0);
  return digits;
}

// A name beside `target` that no file has yet: `prefix`, the target's name, `tag`, random;
// the target's name cut short where the whole would be longer than a name may be.
std::string NameBeside(const std::string& target, const char* prefix, const char* tag) {
  constexpr std::size_t kNameMax = 255;             // bytes, as the usual file systems allow
  constexpr std::size_t kRandomMax = 7;             // a 32-bit number in base 36
  const std::size_t start = target.rfind('/') + 1;  // 0 without a slash
  const std::string prefixText(prefix), tagText(tag);
  const std::size_t room = kNameMax - prefixText.size() - tagText.size() - kRandomMax;
  return target.substr(0, start) + prefixText + target.substr(start, room) + tagText + RandomTag();
}

// A new file beside `target` with a name of its own, or -1 with errno set.
int CreateBeside(const std::string& target, const char* prefix, const char* tag, mode_t mode,
                 std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = NameBeside(target, prefix, tag);
    const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void SyncFolder(const std::string& target) {
  const Descriptor folder(open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) fsync(folder.get());
}

// The access list of a file shared with other users through one, copied onto the new file
// that replaces it. False where the file has one that could not be copied.
bool CopyAccessList(const std::string& target, int to) {
  static constexpr char kName[] = "system.posix_acl_access";
  const ssize_t size = getxattr(target.c_str(), kName, nullptr, 0);
  if (size < 0) return errno == ENODATA || errno == ENOTSUP;  // none to keep
  if (size == 0) return true;
  std::vector<char> list(static_cast<std::size_t>(size));
  return getxattr(target.c_str(), kName, list.data(), list.size()) == size &&
         fsetxattr(to, kName, list.data(), list.size(), 0) == 0;
}

// A new file that replaces the old one (of status `old`, if there is one) once whole. An
// empty optional where the new file could not be what the old one was.
std::optional<Result<>> Replace(const std::string& target, Bytes bytes, const struct stat* old,
                                const SaveFaults* faults) {
  const mode_t mode = old ? 0600 : 0666;  // a new file's mode as the umask makes it
  // Unnamed until whole, where the system allows: a crash leaves nothing behind. Naming it
  // then takes /proc, which a chroot may lack.
  static const bool canName = access("/proc/self/fd", X_OK) == 0;
  int fd = canName ? open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
  std::string temporary;
  if (fd < 0) fd = CreateBeside(target, ".", ".tavorin-", mode, &temporary);
  Descriptor file(fd);
  const auto failed = [&](std::optional<Result<>> outcome) {
    if (!temporary.empty()) unlink(temporary.c_str());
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
    if (!CopyAccessList(target, file.get())) return failed(std::nullopt);
  }
  if (Result<> written = WriteAndSync(file.get(), bytes, nullptr); !written) return failed(written);
  HalfDone(faults);
  if (temporary.empty()) {
    temporary = NameBeside(target, ".", ".tavorin-");
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      temporary.clear();
      return LastFailure();
    }
  }
  if (!file.Close() || rename(temporary.c_str(), target.c_str()) != 0) return failed(LastFailure());
  SyncFolder(target);
  return Result<>();
}

// Over the old content of the file itself, which keeps everything else it had. The old
// content stays in memory and, where the folder allows, in a copy beside the file that
// outlives even a crash; any failure puts it back.
Result<> WriteInPlace(const std::string& target, Bytes bytes, const SaveFaults* faults) {
  Descriptor file(open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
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
    Descriptor copyFile(CreateBeside(target, "", ".kopija-", 0600, &copy));
    if (!copyFile.Valid()) {
      copy.clear();
    } else if (!WriteAndSync(copyFile.get(), old, nullptr) || !copyFile.Close()) {
      unlink(copy.c_str());
      copy.clear();
    }
  }
  const auto dropCopy = [&] {
    if (!copy.empty()) unlink(copy.c_str());
  };

  const Result<> written = WriteAndSync(file.get(), bytes, faults);
  if (written) {
    dropCopy();
    return {};
  }
  std::string why = written.Reason();
  if (WriteAndSync(file.get(), old, nullptr)) {
    dropCopy();
    why += "; stara vsebina je ostala, kot je bila";
  } else if (!copy.empty()) {
    why += "; stara vsebina je v »" + copy + "«";
  } else {
    why += "; stare vsebine ni bilo mogoče vrniti";
  }
  return Failure{why};
}

// The whole content of the file `name`; nothing, with errno set, where it cannot be read.
std::optional<std::vector<std::byte>> ReadWhole(const std::string& name) {
  const Descriptor file(open(name.c_str(), O_RDONLY | O_CLOEXEC));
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

}  // namespace

Result<> WriteFileSafely(const std::filesystem::path& path, Bytes bytes, const SaveFaults* faults) {
  const std::string target = ResolveSymlinks(path.native());
  struct stat old {};
  if (stat(target.c_str(), &old) != 0) {
    if (errno != ENOENT) return LastFailure();
    return *Replace(target, bytes, nullptr, faults);
  }
  if (std::string why = posix::NotRegularReason(old.st_mode); !why.empty()) return Failure{why};
  // Also for root, who may write anyway: the mode says the file is to stay as it is.
  if ((old.st_mode & 0222) == 0 || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return Failure{"datoteka je samo za branje"};
  }
  if (old.st_nlink == 1) {
    if (std::optional<Result<>> replaced = Replace(target, bytes, &old, faults)) return *replaced;
  }
  return WriteInPlace(target, bytes, faults);
}

GatheredWrites::~GatheredWrites() {
  for (const Staged& staged : m_staged) unlink(staged.temporary.c_str());
}

Result<> GatheredWrites::Write(const std::filesystem::path& path, Bytes bytes) {
  const std::string target = ResolveSymlinks(path.native());
  struct stat old {};
  if (stat(target.c_str(), &old) == 0 || errno != ENOENT) return WriteFileSafely(path, bytes);
  std::string temporary;
  Descriptor file(CreateBeside(target, ".", ".tavorin-", 0666, &temporary));
  if (!file.Valid()) return LastFailure();
  Result<> written = WriteAll(file.get(), bytes, nullptr);
  if (written && !file.Close()) written = LastFailure();
  if (!written) {
    unlink(temporary.c_str());
    return written;
  }
  m_staged.push_back({path, target, temporary});
  return {};
}

std::vector<GatheredWrites::Failure> GatheredWrites::Finish() {
  std::vector<Failure> failures;
  std::set<std::string> folders;
  for (const Staged& staged : m_staged) folders.insert(FolderOf(staged.target.native()));
  // One flush of each file system the files are on, instead of one wait a file.
  std::string syncError;
  for (const std::string& folder : folders) {
    const Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid() || syncfs(fd.get()) != 0) syncError = ErrorReason(errno);
  }
  for (const Staged& staged : m_staged) {
    if (!syncError.empty()) {
      failures.push_back({staged.path, syncError});
      unlink(staged.temporary.c_str());
      continue;
    }
    // Never over a file that came meanwhile: that one is written safely instead.
    if (renameat2(AT_FDCWD, staged.temporary.c_str(), AT_FDCWD, staged.target.c_str(), RENAME_NOREPLACE) ==
        0) {
      continue;
    }
    std::string why = ErrorReason(errno);
    if (errno == EEXIST) {
      const std::optional<std::vector<std::byte>> content = ReadWhole(staged.temporary.native());
      why = content ? WriteFileSafely(staged.path, *content).Reason() : ErrorReason(errno);
    }
    unlink(staged.temporary.c_str());
    if (!why.empty()) failures.push_back({staged.path, why});
  }
  m_staged.clear();
  // The new names on the disk too.
  for (const std::string& folder : folders) {
    const Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) fsync(fd.get());
  }
  return failures;
}

}  // namespace tavorin::platform
