// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tavorin::platform {

// The reason of a system error in the user's words: `code` is the operating system's own
// (errno on POSIX, GetLastError() on Windows). A code without words of ours is given in the
// system's.
std::string ErrorReason(int code);

}  // namespace tavorin::platform
