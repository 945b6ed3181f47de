// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavorin::platform {

// A file as the system knows it, whatever names lead to it.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a file is now.
struct FileStatus {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // nanoseconds since the epoch
  std::uint64_t links = 1;      // names the file has
};

// The file `path` leads to, links followed.
Result<FileStatus> StatusOf(const std::filesystem::path& path);
// Nothing where there is no file.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

}  // namespace tavorin::platform
