// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_status.h"

#include "platform/posix/posix_file.h"

namespace tavorin::platform {

namespace posix {

std::string NotRegularReason(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return ErrorReason(EISDIR);
  if (S_ISFIFO(mode)) return "to je cev, ne navadna datoteka";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "to je naprava, ne navadna datoteka";
  if (S_ISSOCK(mode)) return "to je vtičnica, ne navadna datoteka";
  return "to ni navadna datoteka";
}

FileStatus StatusFrom(const struct stat& status) {
  constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
  return {{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)},
          static_cast<std::uint64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond + status.st_mtim.tv_nsec,
          static_cast<std::uint64_t>(status.st_nlink),
          static_cast<std::uint32_t>(status.st_uid),
          static_cast<std::uint32_t>(status.st_gid),
          static_cast<std::uint32_t>(status.st_mode & 07777)};
}

}  // namespace posix

Result<FileStatus> StatusOf(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return posix::LastFailure();
  return posix::StatusFrom(status);
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  const Result<FileStatus> status = StatusOf(path);
  if (!status) return std::nullopt;
  return status->identity;
}

}  // namespace tavorin::platform
