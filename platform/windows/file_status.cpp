#include "platform/file_status.h"

#include "platform/windows/windows_file.h"

namespace tavorin::platform {

namespace windows {

FileStatus StatusFrom(const struct stat& status) {
  return {{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)},
          static_cast<std::uint64_t>(status.st_size),
          static_cast<std::int64_t>(status.st_mtime) * 1'000'000'000,
          static_cast<std::uint64_t>(status.st_nlink)};
}

}  // namespace windows

Result<FileStatus> StatusOf(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.string().c_str(), &status) != 0) return windows::LastFailure();
  return windows::StatusFrom(status);
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  const Result<FileStatus> status = StatusOf(path);
  if (!status) return std::nullopt;
  return status->identity;
}

}  // namespace tavorin::platform
