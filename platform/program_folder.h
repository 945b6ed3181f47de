// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tavorin::platform {

// The folder of the running program's own file; empty where the system does not tell.
std::filesystem::path ProgramFolder();

// Where a file of the program's own lives, as the build names it: an absolute path (the
// distribution's, found at build time) as it is; a relative one in the program's folder,
// where an installation that carries its files puts them (Windows).
std::filesystem::path ProgramFile(const std::filesystem::path& built);

}  // namespace tavorin::platform
