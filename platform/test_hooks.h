// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the tests alone: where the fault tests stop a save, and a file system that refuses one
// of the save's calls, as FUSE, exFAT, FAT or a network share does, on any machine. The
// program never includes it.

#include <functional>

namespace tavorin::platform::testing {

// Called once all is written but not yet in place, or once part of the new content stands
// over the old; and once the new file's temporary has a name, not yet the file's.
struct SaveFaults {
  std::function<void()> halfDone;
  std::function<void()> named;
};

// The saves from now on (WriteFileSafely, not a batch's) stop at `faults`; nullptr for none.
// `faults` must outlive them.
void SetSaveFaults(const SaveFaults* faults);

enum class RefusedCall {
  UnnamedFile,      // POSIX: O_TMPFILE
  NamingUnnamed,    // POSIX: linkat of an unnamed file
  RenameNoReplace,  // POSIX: renameat2 with RENAME_NOREPLACE
  Link,             // POSIX: linkat of a named file
  Rename,           // a rename at all (Windows: MoveFileExW and ReplaceFileW)
  Truncate,         // POSIX: ftruncate, which FUSE's FAT refuses
};
inline constexpr int kRefusedCalls = 6;

// From now on `call` fails with the system's `error` (errno, or on Windows a Win32 code);
// 0 lets it work again.
void RefuseForTests(RefusedCall call, int error);

}  // namespace tavorin::platform::testing
