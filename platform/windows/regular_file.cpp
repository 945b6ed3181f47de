#include "platform/regular_file.h"

#include "platform/windows/windows_file.h"

#include <fcntl.h>
#include <io.h>

namespace tavorin::platform {

RegularFile::~RegularFile() {
  if (m_handle >= 0) _close(static_cast<int>(m_handle));
}

Result<> RegularFile::Open(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.string().c_str(), &status) != 0) return windows::LastFailure();
  if (S_ISDIR(status.st_mode)) return Failure{ErrorReason(EISDIR)};
  const int fd = _open(path.string().c_str(), _O_RDONLY);
  if (fd < 0) return windows::LastFailure();
  m_handle = fd;
  m_status = windows::StatusFrom(status);
  return {};
}

Result<> RegularFile::Restat() {
  struct stat status {};
  if (fstat(static_cast<int>(m_handle), &status) != 0) return windows::LastFailure();
  m_status = windows::StatusFrom(status);
  return {};
}

Result<std::size_t> RegularFile::Read(std::span<std::byte> buffer) {
  const int count = _read(static_cast<int>(m_handle), buffer.data(), static_cast<unsigned>(buffer.size()));
  if (count < 0) return windows::LastFailure();
  return static_cast<std::size_t>(count);
}

}  // namespace tavorin::platform
