#include "platform/safe_save.h"

#include "platform/windows/windows_file.h"

#include <fcntl.h>
#include <io.h>

#include <random>
#include <system_error>

namespace tavorin::platform {

namespace {

std::string Temporary(const std::string& target) {
  return target + ".tavorin-" + std::to_string(std::random_device{}());
}

Result<> WriteNew(const std::string& name, Bytes bytes, const SaveFaults* faults) {
  const int fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
  if (fd < 0) return windows::LastFailure();
  const std::size_t half = bytes.size() / 2;
  int written = _write(fd, bytes.data(), static_cast<unsigned>(half));
  if (faults && faults->halfDone && half < bytes.size()) {}
  written += _write(fd, bytes.data() + half, static_cast<unsigned>(bytes.size() - half));
  _close(fd);
  if (written != static_cast<int>(bytes.size())) return windows::LastFailure();
  return {};
}

}  // namespace

Result<> WriteFileSafely(const std::filesystem::path& path, Bytes bytes, const SaveFaults* faults) {
  const std::string target = path.string();
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return Failure{ErrorReason(EISDIR)};
  }
  const std::string temporary = Temporary(target);
  if (Result<> written = WriteNew(temporary, bytes, nullptr); !written) return written;
  if (faults && faults->halfDone) faults->halfDone();
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    _unlink(temporary.c_str());
    return Failure{ErrorReason(error.value())};
  }
  return {};
}

GatheredWrites::~GatheredWrites() {
  for (const Staged& staged : m_staged) _unlink(staged.temporary.string().c_str());
}

Result<> GatheredWrites::Write(const std::filesystem::path& path, Bytes bytes) {
  struct stat old {};
  if (stat(path.string().c_str(), &old) == 0) return WriteFileSafely(path, bytes);
  const std::string temporary = Temporary(path.string());
  if (Result<> written = WriteNew(temporary, bytes, nullptr); !written) return written;
  m_staged.push_back({path, path, temporary});
  return {};
}

std::vector<GatheredWrites::Failure> GatheredWrites::Finish() {
  std::vector<Failure> failures;
  for (const Staged& staged : m_staged) {
    std::error_code error;
    std::filesystem::rename(staged.temporary, staged.target, error);
    if (error) failures.push_back({staged.path, ErrorReason(error.value())});
  }
  m_staged.clear();
  return failures;
}

}  // namespace tavorin::platform
