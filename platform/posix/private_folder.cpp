// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/private_folder.h"

#include "platform/posix/posix_file.h"

#include <fcntl.h>
#include <signal.h>

#include <system_error>

namespace tavorin::platform {

namespace {

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// Why a file of this owner and mode is not the user's alone to write, or empty.
std::string NotPrivateReason(const struct stat& status, bool folder) {
  if (status.st_uid != geteuid()) return folder ? "mapa ni tvoja" : "datoteka ni tvoja";
  if ((status.st_mode & kOthersWrite) != 0)
    return folder ? "vanjo lahko pišejo tudi drugi" : "spreminjajo jo lahko tudi drugi";
  return {};
}

// Why the file a name leads to (not followed) is not to be read, or empty.
std::string UntrustedReason(const struct stat& named) {
  if (S_ISLNK(named.st_mode)) return "to je simbolna povezava";
  if (std::string why = posix::NotRegularReason(named.st_mode); !why.empty()) return why;
  return NotPrivateReason(named, false);
}

}  // namespace

Result<> MakePrivateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), error);
  if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return posix::LastFailure();
  // Looked at through the folder itself, never through a link: what is checked is what is used.
  const posix::Descriptor opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!opened.Valid()) {
    struct stat status {};
    if (lstat(folder.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
      return Failure{"to je simbolna povezava"};
    if (errno == ENOTDIR) return Failure{"to ni mapa"};
    return posix::LastFailure();
  }
  struct stat status {};
  if (fstat(opened.get(), &status) != 0) return posix::LastFailure();
  if (std::string why = NotPrivateReason(status, true); !why.empty()) return Failure{why};
  // Others may read only: no one could have planted anything, and the copies are private now.
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && fchmod(opened.get(), S_IRWXU) != 0)
    return posix::LastFailure();
  return {};
}

Result<std::vector<std::byte>> ReadPrivateFile(const std::filesystem::path& path, std::uint64_t limit) {
  struct stat named {};
  if (lstat(path.c_str(), &named) != 0) return posix::LastFailure();
  // Looked at before opening: opening a device or a FIFO may block or do something.
  if (std::string why = UntrustedReason(named); !why.empty()) return Failure{why};
  const posix::Descriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) return posix::LastFailure();
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return posix::LastFailure();
  if (status.st_dev != named.st_dev || status.st_ino != named.st_ino)
    return Failure{"datoteko je medtem zamenjala druga"};
  if (std::string why = posix::NotRegularReason(status.st_mode); !why.empty()) return Failure{why};
  if (std::string why = NotPrivateReason(status, false); !why.empty()) return Failure{why};
  if (static_cast<std::uint64_t>(status.st_size) > limit) return Failure{"datoteka je prevelika"};
  // No further than the limit, whatever the file grows to meanwhile.
  std::vector<std::byte> bytes(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t count = read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return posix::LastFailure();
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
    if (filled > limit) return Failure{"datoteka je prevelika"};
  }
  bytes.resize(filled);
  return bytes;
}

Result<> TrustPrivateFile(const std::filesystem::path& path) {
  struct stat named {};
  if (lstat(path.c_str(), &named) != 0) return posix::LastFailure();
  if (std::string why = UntrustedReason(named); !why.empty()) return Failure{why};
  return {};
}

bool ProcessRuns(std::int64_t id) {
  if (id <= 0 || static_cast<pid_t>(id) != id) return false;
  // A process of another user is refused the signal, and runs all the same.
  return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace tavorin::platform
