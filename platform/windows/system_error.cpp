// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_error.h"

#include <windows.h>

#include <array>

namespace tavorin::platform {

namespace {

struct Reason {
  DWORD code;
  const char* words;
};

// GetLastError() codes. Not in MinGW's headers.
constexpr DWORD kDiskQuotaExceeded = 1295;

constexpr std::array<Reason, 28> kReasons{{
    {ERROR_FILE_NOT_FOUND, "datoteke ali mape na tej poti ni"},
    {ERROR_PATH_NOT_FOUND, "datoteke ali mape na tej poti ni"},
    {ERROR_INVALID_DRIVE, "datoteke ali mape na tej poti ni"},
    {ERROR_BAD_NETPATH, "datoteke ali mape na tej poti ni"},
    {ERROR_BAD_NET_NAME, "datoteke ali mape na tej poti ni"},
    {ERROR_ACCESS_DENIED, "za to ni dovoljenja"},
    {ERROR_PRIVILEGE_NOT_HELD, "za to ni dovoljenja"},
    // A file held open by another program without sharing: the common case on Windows.
    {ERROR_SHARING_VIOLATION, "datoteko ima odprto drug program"},
    {ERROR_LOCK_VIOLATION, "datoteko ima odprto drug program"},
    {ERROR_USER_MAPPED_FILE, "datoteko ima odprto drug program"},
    {ERROR_DISK_FULL, "disk je poln"},
    {ERROR_HANDLE_DISK_FULL, "disk je poln"},
    {kDiskQuotaExceeded, "prostor, ki ti je dodeljen na disku, je porabljen"},
    {ERROR_WRITE_PROTECT, "disk je samo za branje"},
    {ERROR_DIRECTORY, "to je mapa, ne datoteka"},
    {ERROR_FILENAME_EXCED_RANGE, "ime je predolgo"},
    {ERROR_BUFFER_OVERFLOW, "ime je predolgo"},
    {ERROR_INVALID_NAME, "ime ni veljavno"},
    {ERROR_BAD_PATHNAME, "ime ni veljavno"},
    {ERROR_FILE_TOO_LARGE, "datoteka je prevelika"},
    {ERROR_TOO_MANY_OPEN_FILES, "odprtih je preveč datotek"},
    {ERROR_NOT_READY, "disk ni pripravljen (je izvlečen?)"},
    {ERROR_NETNAME_DELETED, "omrežna mapa ni več dosegljiva"},
    {ERROR_UNEXP_NET_ERR, "omrežna mapa ni več dosegljiva"},
    {ERROR_CRC, "disk se ne odziva (napaka pri branju ali pisanju)"},
    {ERROR_READ_FAULT, "disk se ne odziva (napaka pri branju ali pisanju)"},
    {ERROR_WRITE_FAULT, "disk se ne odziva (napaka pri branju ali pisanju)"},
    {ERROR_IO_DEVICE, "disk se ne odziva (napaka pri branju ali pisanju)"},
}};

}  // namespace

std::string ErrorReason(int code) {
  for (const Reason& reason : kReasons) {
    if (reason.code == static_cast<DWORD>(code)) return reason.words;
  }
  // The system's own words, in UTF-8.
  wchar_t* words = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text(words ? words : L"", size);
  if (words) LocalFree(words);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.'))
    text.pop_back();
  if (text.empty()) return "sistem pravi: napaka " + std::to_string(code);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr,
                      nullptr);
  return "sistem pravi: " + utf8;
}

}  // namespace tavorin::platform
