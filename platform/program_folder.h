// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tavorin::platform {

// The folder of the running program's own file; empty where the system does not tell.
std::filesystem::path ProgramFolder();

}  // namespace tavorin::platform
