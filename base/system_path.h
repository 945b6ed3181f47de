// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QString>

#include <filesystem>

namespace tavorin {

// The path of the file named `name`, as the system spells it; a failure where the system
// cannot spell it (a character it cannot put in a name).
platform::Result<std::filesystem::path> SystemPath(const QString& name);
// A system path as text again.
QString PathText(const std::filesystem::path& path);

}  // namespace tavorin
