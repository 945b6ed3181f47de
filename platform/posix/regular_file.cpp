// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regular_file.h"

#include "platform/posix/posix_file.h"

#include <fcntl.h>

namespace tavorin::platform {

RegularFile::~RegularFile() {
  if (m_handle >= 0) close(static_cast<int>(m_handle));
}

Result<> RegularFile::Open(const std::filesystem::path& path, Links links) {
  const bool refused = links == Links::Refused;
  // Looked at before opening: opening a device or a FIFO may block or do something.
  struct stat named {};
  if ((refused ? lstat(path.c_str(), &named) : stat(path.c_str(), &named)) != 0) return posix::LastFailure();
  if (S_ISLNK(named.st_mode)) return Failure{"to je simbolna povezava"};
  if (std::string why = posix::NotRegularReason(named.st_mode); !why.empty()) return Failure{why};
  const int fd =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (refused ? O_NOFOLLOW : 0));
  if (fd < 0) return posix::LastFailure();
  m_handle = fd;
  // The path may have been given another file meanwhile.
  struct stat status {};
  if (fstat(fd, &status) != 0) return posix::LastFailure();
  if (refused && (status.st_dev != named.st_dev || status.st_ino != named.st_ino))
    return Failure{"datoteko je medtem zamenjala druga"};
  if (std::string why = posix::NotRegularReason(status.st_mode); !why.empty()) return Failure{why};
  m_status = posix::StatusFrom(status);
  return {};
}

Result<> RegularFile::Restat() {
  struct stat status {};
  if (fstat(static_cast<int>(m_handle), &status) != 0) return posix::LastFailure();
  m_status = posix::StatusFrom(status);
  return {};
}

Result<std::size_t> RegularFile::Read(std::span<std::byte> buffer) {
  ssize_t count = 0;
  do {
    count = read(static_cast<int>(m_handle), buffer.data(), buffer.size());
  } while (count < 0 && errno == EINTR);
  if (count < 0) return posix::LastFailure();
  return static_cast<std::size_t>(count);
}

}  // namespace tavorin::platform
