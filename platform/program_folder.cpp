// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_folder.h"

namespace tavorin::platform {

std::filesystem::path ProgramFile(const std::filesystem::path& built) {
  if (built.is_absolute() || built.empty()) return built;
  return ProgramFolder() / built;
}

}  // namespace tavorin::platform
