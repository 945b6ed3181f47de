// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the tests alone: makes the safe save meet a file system that refuses one of its calls,
// as FUSE, exFAT, FAT or a network share does, on any machine. The program never includes it.

namespace tavorin::platform::testing {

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
