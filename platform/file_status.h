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
  // POSIX: the owner's and the group's ids. None on Windows, which keeps them in access lists.
  std::optional<std::uint32_t> owner;
  std::optional<std::uint32_t> group;
  // The permission bits as POSIX has them (07777). Windows: the owner's alone, 0600, or 0400
  // for a read-only file; the rest lies in the access list.
  std::uint32_t mode = 0600;
};

// The file `path` leads to, links followed.
Result<FileStatus> StatusOf(const std::filesystem::path& path);
// Nothing where there is no file.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

}  // namespace tavorin::platform
