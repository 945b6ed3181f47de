// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_status.h"

#include "platform/windows/windows_file.h"

#include <cstddef>

namespace tavorin::platform {

namespace windows {

const char kFolderReason[] = "to je mapa, ne datoteka";
const char kDeviceReason[] = "to je naprava, ne navadna datoteka";
const char kPipeReason[] = "to je cev, ne navadna datoteka";

namespace {

constexpr std::size_t kNameMax = 255;  // UTF-16 units of one name, as NTFS allows

bool StartsWith(const std::wstring& text, std::wstring_view start) {
  return CompareStringOrdinal(text.data(), static_cast<int>(std::min(text.size(), start.size())),
                              start.data(), static_cast<int>(start.size()), TRUE) == CSTR_EQUAL;
}

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

}  // namespace

Result<std::wstring> FullPath(const std::filesystem::path& path) {
  const std::wstring& given = path.native();
  std::wstring full(std::max<std::size_t>(given.size() + 64, MAX_PATH), L'\0');
  for (;;) {
    const DWORD size = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (size == 0) return LastFailure();
    if (size < full.size()) {
      full.resize(size);
      break;
    }
    full.resize(size);
  }
  // Device names stand in every folder: C:\pouk\NUL is \\.\NUL.
  if (StartsWith(full, LR"(\\.\)")) {
    const bool drive = full.size() >= 7 && IsDriveLetter(full[4]) && full[5] == L':' && full[6] == L'\\';
    if (!drive) return Failure{StartsWith(full, LR"(\\.\pipe\)") ? kPipeReason : kDeviceReason};
    full.replace(0, 4, LR"(\\?\)");
  }
  for (std::size_t start = 0; start < full.size();) {
    std::size_t end = full.find(L'\\', start);
    if (end == std::wstring::npos) end = full.size();
    if (end - start > kNameMax) return FailureOf(ERROR_FILENAME_EXCED_RANGE);
    start = end + 1;
  }
  // Room for the names made beside it, which are longer.
  constexpr std::size_t kRoom = 48;
  if (full.size() + kRoom >= MAX_PATH && !StartsWith(full, LR"(\\?\)")) {
    if (StartsWith(full, LR"(\\)")) {
      full.replace(0, 2, LR"(\\?\UNC\)");
    } else {
      full.insert(0, LR"(\\?\)");
    }
  }
  return full;
}

std::string PathText(const std::wstring& full) {
  std::wstring shown = full;
  if (StartsWith(shown, LR"(\\?\UNC\)")) {
    shown.replace(0, 8, LR"(\\)");
  } else if (StartsWith(shown, LR"(\\?\)")) {
    shown.erase(0, 4);
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, shown.data(), static_cast<int>(shown.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, shown.data(), static_cast<int>(shown.size()), text.data(), size, nullptr,
                      nullptr);
  return text;
}

Handle OpenToLookAt(const std::wstring& full) {
  // Backup semantics: a folder opens too, and is then told apart.
  return Handle(CreateFileW(full.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::string NotRegularReason(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info) {
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_CHAR:
      return kDeviceReason;
    case FILE_TYPE_PIPE:
      return kPipeReason;
    default:
      return "to ni navadna datoteka";
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return kFolderReason;
  return {};
}

FileStatus StatusFrom(const BY_HANDLE_FILE_INFORMATION& info) {
  // FILETIME counts 100 ns from 1601; the layer counts nanoseconds from 1970.
  constexpr std::int64_t kFrom1601To1970 = 116'444'736'000'000'000;
  const auto written = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                                 info.ftLastWriteTime.dwLowDateTime);
  return {{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow},
          (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
          (written - kFrom1601To1970) * 100,
          info.nNumberOfLinks,
          std::nullopt,
          std::nullopt,
          (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0400U : 0600U};
}

}  // namespace windows

Result<FileStatus> StatusOf(const std::filesystem::path& path) {
  const Result<std::wstring> full = windows::FullPath(path);
  if (!full) return Failure{full.Reason()};
  const windows::Handle file = windows::OpenToLookAt(*full);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.Valid() || !GetFileInformationByHandle(file.get(), &info)) return windows::LastFailure();
  return windows::StatusFrom(info);
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  const Result<FileStatus> status = StatusOf(path);
  if (!status) return std::nullopt;
  return status->identity;
}

}  // namespace tavorin::platform
