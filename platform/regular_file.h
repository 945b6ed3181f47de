// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_status.h"
#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace tavorin::platform {

// A regular file open for reading: what else a path may name (a folder, a device, a pipe)
// is refused with its reason, without blocking on it.
class RegularFile final {
 public:
  RegularFile() = default;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  // Links::Refused: a link (a reparse point) is refused, not followed, and so is a name that
  // leads to another file by the time it is open.
  enum class Links { Followed, Refused };
  Result<> Open(const std::filesystem::path& path, Links links = Links::Followed);
  // As the file was at Open, or at the last Restat.
  const FileStatus& Status() const { return m_status; }
  Result<> Restat();
  // Reads into `buffer` from where the last read ended: the count read, 0 at the end.
  Result<std::size_t> Read(std::span<std::byte> buffer);

 private:
  std::intptr_t m_handle = -1;
  FileStatus m_status;
};

}  // namespace tavorin::platform
