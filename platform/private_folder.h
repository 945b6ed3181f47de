// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tavorin::platform {

// A folder for the user's own files that no one else may plant a file in: made (with its
// parents) where it is missing, the user's alone (POSIX: mode 0700), and refused with its
// reason where it is a link, no folder, another user's, or open to others' writing. A folder
// of the user's that others may only read is made the user's alone. Windows: the folder
// under the user's own profile, refused where it is a link (a reparse point) or no folder.
Result<> MakePrivateFolder(const std::filesystem::path& folder);

// The bytes of a file in such a folder, read only where it is a regular file of the user's
// that no one else may write, opened without following a link and without blocking (a FIFO,
// a device), and no larger than `limit` bytes; otherwise the reason.
Result<std::vector<std::byte>> ReadPrivateFile(const std::filesystem::path& path, std::uint64_t limit);

// Whether `path` (a link not followed) names a regular file of the user's that no one else
// may write: what the user may remove where ReadPrivateFile cannot read it.
Result<> TrustPrivateFile(const std::filesystem::path& path);

// Whether the process `id` runs on this machine.
bool ProcessRuns(std::int64_t id);

}  // namespace tavorin::platform
