// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few calls of each system that the safe save and the gathered writes are made of; the
// policy (what is replaced, what written in place, what kept, in which order) is in
// safe_save.cpp, once for every system. Included by this layer's sources alone.

#include "platform/file_status.h"
#include "platform/result.h"
#include "platform/test_hooks.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tavorin::platform::system {

// A name in a folder, in the system's own characters (bytes on POSIX, UTF-16 on Windows).
using Name = std::filesystem::path::string_type;
// The system's error code (errno, or GetLastError()); 0 for none.
using Error = int;

Failure FailureOf(Error error);
// A file system that lacks the call, not the call's arguments or rights.
bool LacksTheCall(Error error);
// The name was taken meanwhile.
bool NameTaken(Error error);
bool OutOfHandles(Error error);
Error NoSuchFile();
Error NoSpace();

// The error a test set for `call`; 0 where the call is to be made.
Error RefusedByTest(testing::RefusedCall call);

// Of the policy, for the primitives: a temporary's name beside `target` that no file has yet,
// by chance (`.NAME.tavorin-`, 12 random letters or digits, `.tmp`).
Name TemporaryNameBeside(const Name& target);

// An open file, closed when it goes.
class File final {
 public:
  File() = default;
  explicit File(std::intptr_t handle) : m_handle(handle) {}
  File(File&& other) noexcept : m_handle(other.Release()) {}
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { (void)Close(); }
  std::intptr_t get() const { return m_handle; }
  bool Valid() const { return m_handle != kNone; }
  std::intptr_t Release() { return std::exchange(m_handle, kNone); }
  // Closes now: a late write error of the file system shows here.
  Error Close();

  static const std::intptr_t kNone;

 private:
  std::intptr_t m_handle = kNone;
};

// Where a save writes: the folder (POSIX: open, every call goes from it) and the name in it.
struct Place;
using PlaceRef = std::shared_ptr<Place>;

// The folder and the name `path` leads to, links followed as the system's rule allows.
Result<PlaceRef> Reach(const std::filesystem::path& path);
const Name& NameOf(const Place& place);
// A name in the place's folder as the user reads it.
std::string Shown(const Place& place, const Name& name);
// The folder's identity, so that a batch opens each folder once.
std::optional<FileIdentity> FolderIdentity(const Place& place);
// `place` goes on through `opened`'s folder, the same one.
void ShareFolder(Place& place, const Place& opened);
void SyncFolder(const Place& place);
// The names in the place's folder.
std::vector<Name> Entries(const Place& place);
// The temporary `name` removed where it is a regular file of the user's that no running
// process holds.
void RemoveIfLeft(const Place& place, const Name& name);
void Remove(const Place& place, const Name& name);

// What the name leads to now, link not followed.
struct Existing {
  FileStatus status;
  std::string notRegular;  // why it is no regular file, or empty
};
// Nothing where there is no file under the name.
Result<std::optional<Existing>> LookAt(const Place& place);
// Why the file is not to be written, though regular (read-only), or empty.
std::string WriteRefusal(const Place& place, const Existing& existing);

// From `offset`: the count written or read, 0 at the end of a read.
Result<std::size_t> WriteSome(const File& file, std::span<const std::byte> bytes, std::uint64_t offset);
Result<std::size_t> ReadSome(const File& file, std::span<std::byte> buffer, std::uint64_t offset);
// Cut to `size` where longer (some file systems refuse every truncation).
Error CutTo(const File& file, std::uint64_t size);
Error Flush(const File& file);

// A file under `name` that no file had, not through a link; `own`: for the user alone.
File CreateNew(const Place& place, const Name& name, bool own, Error* error);
// The place's file open to be read and written over, link not followed, with what it is.
File OpenInPlace(const Place& place, Existing* existing, Error* error);
File OpenToRead(const Place& place, const Name& name, Error* error);

// A temporary beside the place's file, to take its name once whole.
struct Temporary {
  File file;                  // open for writing
  Name name;                  // empty while it has none (POSIX: O_TMPFILE)
  File hold;                  // what keeps it from being taken for one left behind, once closed
  bool goesWithFile = false;  // Windows: removed when `file` closes
};
// `replacing`: made to take an old file's place; `unnamed`: without a name where the system allows.
Error CreateTemporary(const Place& place, bool replacing, bool unnamed, Temporary* temporary);
// The old file's owner, mode and access list on the temporary: false where they cannot be.
bool TakeOver(const Place& place, Temporary& temporary, const Existing& old);
// A name for an unnamed temporary.
Error NameTemporary(const Place& place, Temporary& temporary);
// Closed (a late write error shows here) and kept, still held.
Error KeepTemporary(Temporary& temporary);
// Gone, whatever state it is in.
void DropTemporary(const Place& place, Temporary& temporary);

// Another program has the file open in a way that keeps a new one from its name.
bool HeldElsewhere(const Place& place);
// The temporary over the place's file, keeping what the old one had. Nothing where the file
// is to be written in place instead; the temporary's name is cleared once it is placed or gone.
std::optional<Result<>> ReplaceWith(const Place& place, Temporary& temporary);
// The temporary under the place's name, never over a file that came meanwhile (NameTaken).
Error NameWithoutReplacing(const Place& place, Temporary& temporary);
// The reason of a failure to put a file in place.
Failure PlacingFailure(Error error, const Place& place);

// A staged file of a batch: its place and its temporary, kept.
struct Staged {
  std::filesystem::path path;
  PlaceRef place;
  Temporary temporary;
};
// How many files a batch may stage: a quarter of the handles the process may hold where
// each staged file holds one, else nothing.
std::optional<std::size_t> StagingLimit();
// Every staged file on the disk: for each, why it is not, or empty.
std::vector<std::string> SyncStaged(std::span<const std::unique_ptr<Staged>> staged);

// The private folder's: the user the process runs as (POSIX: the effective id; none on
// Windows), and why a file or folder of this status is not the user's alone to write.
std::optional<std::uint32_t> UserId();
std::string NotPrivateReason(const FileStatus& status, bool folder);

}  // namespace tavorin::platform::system
