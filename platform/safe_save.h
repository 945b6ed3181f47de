// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tavorin::platform {

using Bytes = std::span<const std::byte>;

// Where the fault tests stop a save: called once all is written but not yet in place, or
// once part of the new content stands over the old.
struct SaveFaults {
  std::function<void()> halfDone;
};

// Writes `bytes` to `path` so that a failure leaves an old file as it was and a saved file
// stays what it was: its owner, group, mode, access list and other names (hard links).
// Links are followed to their target. Where a new file can take the old one's place and
// keep all that, the new content goes to a temporary file beside it that replaces it once
// whole; otherwise the file is written in place, with its old content kept in memory and
// in a copy beside it where the folder allows one, and put back on any failure. A
// read-only file and anything that is not a regular file are refused.
Result<> WriteFileSafely(const std::filesystem::path& path, Bytes bytes, const SaveFaults* faults = nullptr);

// WriteFileSafely for a batch of new files, with one wait for the disk for all of them:
// where a path names no file yet, its bytes go to a temporary beside it, unsynced; Finish
// flushes them all at once and only then gives each its name, in the order written. An
// existing file is written by WriteFileSafely at once, with its guarantees.
class GatheredWrites final {
 public:
  GatheredWrites() = default;
  GatheredWrites(const GatheredWrites&) = delete;
  GatheredWrites& operator=(const GatheredWrites&) = delete;
  ~GatheredWrites();  // temporaries that Finish did not place are removed

  Result<> Write(const std::filesystem::path& path, Bytes bytes);

  struct Failure {
    std::filesystem::path path;
    std::string reason;
  };
  // On the disk and in place: what could not be, in the order written.
  std::vector<Failure> Finish();

 private:
  struct Staged {
    std::filesystem::path path;
    std::filesystem::path target;
    std::filesystem::path temporary;
  };
  std::vector<Staged> m_staged;
};

}  // namespace tavorin::platform
