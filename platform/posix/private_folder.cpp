// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/private_folder.h"

#include "platform/posix/posix_file.h"
#include "platform/system_file.h"

#include <fcntl.h>
#include <signal.h>

#include <system_error>

namespace tavorin::platform {

namespace {

// Why the file a name leads to (not followed) is not to be read, or empty.
std::string UntrustedReason(const struct stat& named) {
  if (S_ISLNK(named.st_mode)) return "to je simbolna povezava";
  if (std::string why = posix::NotRegularReason(named.st_mode); !why.empty()) return why;
  return system::NotPrivateReason(posix::StatusFrom(named), false);
}

}  // namespace

std::optional<std::uint32_t> system::UserId() { return static_cast<std::uint32_t>(geteuid()); }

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
  if (std::string why = system::NotPrivateReason(posix::StatusFrom(status), true); !why.empty())
    return Failure{why};
  // Others may read only: no one could have planted anything, and the copies are private now.
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && fchmod(opened.get(), S_IRWXU) != 0)
    return posix::LastFailure();
  return {};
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
