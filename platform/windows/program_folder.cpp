// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_folder.h"

#include <windows.h>

#include <string>

namespace tavorin::platform {

std::filesystem::path ProgramFolder() {
  // The name may be longer than MAX_PATH: grow until it fits.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (size == 0) return {};
    if (size < name.size()) {
      name.resize(size);
      return std::filesystem::path(name).parent_path();
    }
    if (name.size() >= 32768) return {};
    name.resize(name.size() * 2);
  }
}

}  // namespace tavorin::platform
