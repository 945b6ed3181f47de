// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regular_file.h"

#include "platform/windows/windows_file.h"

#include <algorithm>

namespace tavorin::platform {

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

RegularFile::~RegularFile() {
  if (AsHandle(m_handle) != INVALID_HANDLE_VALUE) CloseHandle(AsHandle(m_handle));
}

Result<> RegularFile::Open(const std::filesystem::path& path, Links links) {
  // A device's name is refused before it is opened: opening one may block or do something.
  const Result<std::wstring> full = windows::FullPath(path);
  if (!full) return Failure{full.Reason()};
  // Links::Refused: the link itself is opened, not what it leads to, and is then refused.
  const DWORD link = links == Links::Refused ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
  const HANDLE file = CreateFileW(full->c_str(), GENERIC_READ, windows::kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN | link, nullptr);
  if (file == INVALID_HANDLE_VALUE) return windows::LastFailure();
  m_handle = reinterpret_cast<std::intptr_t>(file);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return windows::LastFailure();
  if (link != 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return Failure{"to je simbolna povezava"};
  if (std::string why = windows::NotRegularReason(file, info); !why.empty()) return Failure{why};
  m_status = windows::StatusFrom(info);
  return {};
}

Result<> RegularFile::Restat() {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(AsHandle(m_handle), &info)) return windows::LastFailure();
  m_status = windows::StatusFrom(info);
  return {};
}

Result<std::size_t> RegularFile::Read(std::span<std::byte> buffer) {
  // One call reads at most a DWORD's count.
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
  DWORD count = 0;
  if (!ReadFile(AsHandle(m_handle), buffer.data(), wanted, &count, nullptr)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return std::size_t{0};
    return windows::LastFailure();
  }
  return std::size_t{count};
}

}  // namespace tavorin::platform
