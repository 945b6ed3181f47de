// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_status.h"
#include "platform/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tavorin::platform {

namespace system {
struct Staged;
}

using Bytes = std::span<const std::byte>;

// Files a write must never replace, whatever name leads to them (another link, a hard link,
// the same path spelt otherwise): the run's inputs. A write that would land on one fails.
using KeptFiles = std::vector<FileIdentity>;

// Writes `bytes` to `path` so that a failure leaves an old file as it was and a saved file
// stays what it was: its owner, group, mode, access list and other names (hard links).
// Links are followed to their target, but only as the kernel's protected_symlinks rule
// follows them (in a sticky folder that all may write, the user's own and the folder
// owner's), and the file itself is opened from its folder, never through a link. Where a
// new file can take the old one's place and keep all that, the new content goes to a
// temporary file beside it that replaces it once whole; otherwise the file is written in
// place, with its old content kept in memory and in a copy beside it where the folder
// allows one, and put back on any failure. A new file takes its name only where none has
// come meanwhile; one that did is saved as an old file is. A read-only file and anything that
// is not a regular file are refused. Temporaries that a killed process left in the folder are
// removed first (POSIX: those no running process holds; Windows' go with their handle); a
// temporary's name is the program's own (`.NAME.tavorin-` and 12 random letters or digits,
// then `.tmp`, NAME cut short to fit and never inside a character), which no user's file
// has. Where the file system refuses the calls that keep a crash harmless (an unnamed file, a
// rename that replaces nothing, a rename at all: FUSE, exFAT, FAT, SMB), the write takes the
// next safest way the folder allows, down to writing in place. SIGINT, SIGTERM and SIGHUP
// (Windows: the console's events) that arrive meanwhile wait until the names are settled.
Result<> WriteFileSafely(const std::filesystem::path& path, Bytes bytes, const KeptFiles& kept = {});

// WriteFileSafely for a batch of new files, with few waits for the disk: where a path names
// no file yet, its bytes go to a temporary beside it, unsynced; in rounds (every
// kGatheredRoundFiles files or kGatheredRoundTime) and at Finish they are flushed all at
// once and only then each given its name, in the order written, so that a stopped batch
// keeps the pictures of the rounds done. An existing file is written by WriteFileSafely at
// once, with its guarantees. A round is also placed before the staged files' descriptors
// take more than a quarter of what the process may hold open.
inline constexpr std::size_t kGatheredRoundFiles = 256;
inline constexpr std::chrono::milliseconds kGatheredRoundTime{500};

class GatheredWrites final {
 public:
  explicit GatheredWrites(KeptFiles kept = {});
  GatheredWrites(const GatheredWrites&) = delete;
  GatheredWrites& operator=(const GatheredWrites&) = delete;
  ~GatheredWrites();  // temporaries that Finish did not place are removed

  Result<> Write(const std::filesystem::path& path, Bytes bytes);

  struct Failure {
    std::filesystem::path path;
    std::string reason;
  };
  // On the disk and in place: what could not be, in the order written.
  std::vector<Failure> Finish() {
    PlaceRound();
    return std::exchange(m_failures, {});
  }

 private:
  bool RoundDue() const {
    return m_staged.size() >= m_roundFiles ||
           std::chrono::steady_clock::now() - m_roundStarted >= kGatheredRoundTime;
  }
  void PlaceRound();

  KeptFiles m_kept;
  std::size_t m_roundFiles = kGatheredRoundFiles;
  std::vector<std::unique_ptr<system::Staged>> m_staged;
  std::vector<Failure> m_failures;
  std::set<std::pair<std::uint64_t, std::uint64_t>> m_looked;  // folders looked through for left temporaries
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::shared_ptr<void>>
      m_folders;  // open for this round, each once
  std::chrono::steady_clock::time_point m_roundStarted;
};

}  // namespace tavorin::platform
