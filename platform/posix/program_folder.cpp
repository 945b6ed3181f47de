// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_folder.h"

#if defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#include <vector>
#endif

#include <system_error>

namespace tavorin::platform {

std::filesystem::path ProgramFolder() {
#if defined(__APPLE__)
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> name(size + 1, '\0');
  if (_NSGetExecutablePath(name.data(), &size) != 0) return {};
  return std::filesystem::path(name.data()).parent_path();
#elif defined(TAVORIN_PLAIN_POSIX)
  return {};  // POSIX has no call that names the running program's file
#else
  std::error_code error;
  // Linux and the BSDs with a Linux-like /proc name the running program's file here.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
#endif
}

}  // namespace tavorin::platform
