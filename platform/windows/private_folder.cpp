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
