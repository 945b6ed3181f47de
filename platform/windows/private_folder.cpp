// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/private_folder.h"

#include "platform/windows/windows_file.h"

#include <algorithm>
#include <system_error>

namespace tavorin::platform {

// The folder lies in the user's own profile (%APPDATA%), whose access list only the user and
// the system pass: what is refused here is a link (a reparse point) and what is no folder.
Result<> MakePrivateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), error);
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return windows::LastFailure();
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return windows::LastFailure();
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Failure{"to je simbolna povezava"};
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return Failure{"to ni mapa"};
  return {};
}

Result<std::vector<std::byte>> ReadPrivateFile(const std::filesystem::path& path, std::uint64_t limit) {
  // The link itself is opened, not what it leads to, and is then refused.
  const windows::Handle file(CreateFileW(path.c_str(), GENERIC_READ, windows::kShareAll, nullptr,
                                         OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) return windows::LastFailure();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) return windows::LastFailure();
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Failure{"to je simbolna povezava"};
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || GetFileType(file.get()) != FILE_TYPE_DISK)
    return Failure{"to ni navadna datoteka"};
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  if (size > limit) return Failure{"datoteka je prevelika"};
  std::vector<std::byte> bytes(static_cast<std::size_t>(size) + 1);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
    if (!ReadFile(file.get(), bytes.data() + filled, wanted, &count, nullptr)) return windows::LastFailure();
    if (count == 0) break;
    filled += count;
    if (filled > limit) return Failure{"datoteka je prevelika"};
  }
  bytes.resize(filled);
  return bytes;
}

Result<> TrustPrivateFile(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return windows::LastFailure();
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Failure{"to je simbolna povezava"};
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Failure{"to ni navadna datoteka"};
  return {};
}

bool ProcessRuns(std::int64_t id) {
  if (id <= 0 || id > 0xFFFFFFFF) return false;
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  // A process of another user may refuse to be looked at, and runs all the same.
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool runs = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return runs;
}

}  // namespace tavorin::platform
