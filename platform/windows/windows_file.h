// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the Windows files of this layer share; included by them alone. Every call is a wide
// one on a full path: narrow calls would take the ANSI code page.

#include "platform/file_status.h"
#include "platform/result.h"
#include "platform/system_error.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace tavorin::platform::windows {

// Closes the handle it holds when it goes.
class Handle final {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
  Handle(Handle&& other) noexcept : m_handle(other.Release()) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  HANDLE get() const { return m_handle; }
  HANDLE Release() {
    const HANDLE handle = m_handle;
    m_handle = INVALID_HANDLE_VALUE;
    return handle;
  }
  bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }
  bool Close() {
    const HANDLE handle = m_handle;
    m_handle = INVALID_HANDLE_VALUE;
    return handle == INVALID_HANDLE_VALUE || CloseHandle(handle);
  }

 private:
  HANDLE m_handle;
};

// Others may read, write, rename and remove a file while this layer has it open, as they
// may on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

inline Failure FailureOf(DWORD code) { return {ErrorReason(static_cast<int>(code))}; }
inline Failure LastFailure() { return FailureOf(GetLastError()); }

extern const char kFolderReason[];
extern const char kDeviceReason[];
extern const char kPipeReason[];

// The full path of `path` for the wide calls, with the \\?\ prefix where it is longer than
// the old limit of 260 characters; refused with its reason where it names a device (NUL,
// COM1.tvr, a pipe) or has a name longer than a name may be.
Result<std::wstring> FullPath(const std::filesystem::path& path);
// A full path as the user knows it: without the \\?\ prefix.
std::string PathText(const std::wstring& full);

// An existing file opened (links followed) to be looked at, a folder too.
Handle OpenToLookAt(const std::wstring& full);
// Why what `handle` has open cannot hold a chart or a picture, or empty for a regular file.
std::string NotRegularReason(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info);
FileStatus StatusFrom(const BY_HANDLE_FILE_INFORMATION& info);

}  // namespace tavorin::platform::windows
