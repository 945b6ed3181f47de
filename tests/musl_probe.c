// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX calls that platform/posix/ is made of, against musl, whose headers and errors
// differ from glibc's: which of the Linux fast paths the same checks as the layer's find in
// its headers, and the plain POSIX path of a new file's save (a held temporary, written,
// synced, linked under its name without replacing one, the folder listed and synced) run
// with the errors the layer tells apart. C, because Debian has no C++ library for musl.
// Built with musl-gcc -static by scripts/musl-probe.sh; exit status 0 when all held.
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

static int failures = 0;

static void Check(int held, const char* what) {
  printf("%s: %s\n", held ? "ok  " : "FAIL", what);
  if (!held) ++failures;
}

static void Path(const char* what, int present) { printf("path: %-40s %s\n", what, present ? "fast" : "plain POSIX"); }

int main(void) {
  // The checks of platform/posix/system_file.cpp, in the same words.
#if defined(O_TMPFILE)
  Path("unnamed temporary (O_TMPFILE)", 1);
#else
  Path("unnamed temporary (O_TMPFILE)", 0);
#endif
#if defined(RENAME_NOREPLACE)
  Path("rename that replaces nothing (renameat2)", 1);
#else
  Path("rename that replaces nothing (renameat2)", 0);
#endif
#if defined(O_PATH)
  Path("folder on the way opened for search (O_PATH)", 1);
#elif defined(O_SEARCH)
  Path("folder on the way opened for search (O_SEARCH)", 1);
#else
  Path("folder on the way opened for search", 0);
#endif

  char folderName[] = "/tmp/tavorin-musl-XXXXXX";
  Check(mkdtemp(folderName) != NULL, "a folder to work in");
  const int folder = open(folderName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(folder >= 0, "the folder open, every call goes from it");

  // A held temporary beside the file, written at an offset, cut and synced.
  const char* temporary = ".nova.tvr.tavorin-abcdefghijkl.tmp";
  const int fd = openat(folder, temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  Check(fd >= 0, "a temporary made with O_CREAT | O_EXCL | O_NOFOLLOW");
  Check(openat(folder, temporary, O_WRONLY | O_CREAT | O_EXCL, 0666) < 0 && errno == EEXIST,
        "a second one under its name says EEXIST");
  Check(flock(fd, LOCK_EX) == 0, "the temporary held by flock");
  const int other = openat(folder, temporary, O_RDONLY | O_CLOEXEC);
  Check(other >= 0 && flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK,
        "a held temporary is not taken for one left behind");
  close(other);
  Check(pwrite(fd, "Nova\r\n", 6, 0) == 6, "pwrite at offset 0");
  Check(ftruncate(fd, 6) == 0 && fsync(fd) == 0, "ftruncate and fsync");

  // Named without replacing: a link, then the temporary's name removed.
  const int existing = openat(folder, "stara.tvr", O_WRONLY | O_CREAT | O_EXCL, 0666);
  close(existing);
  Check(linkat(folder, temporary, folder, "stara.tvr", 0) != 0 && errno == EEXIST,
        "a link never replaces a file that came meanwhile (EEXIST)");
  Check(linkat(folder, temporary, folder, "nova.tvr", 0) == 0 && unlinkat(folder, temporary, 0) == 0,
        "a link under the free name and the temporary's name removed");
  struct stat status;
  Check(fstatat(folder, "nova.tvr", &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_size == 6 && status.st_nlink == 1,
        "fstatat sees the new file whole, with one name");
  Check(faccessat(folder, "nova.tvr", W_OK, AT_EACCESS) == 0, "faccessat with AT_EACCESS");
  Check(renameat(folder, "nova.tvr", folder, "stara.tvr") == 0, "renameat over an old file");
  Check(fsync(folder) == 0, "the folder synced");
  close(fd);

  // A link is never opened through.
  Check(symlinkat("stara.tvr", folder, "povezava") == 0, "a symbolic link made");
  Check(openat(folder, "povezava", O_RDONLY | O_NOFOLLOW) < 0 && errno == ELOOP, "O_NOFOLLOW refuses it with ELOOP");
  char target[64] = {0};
  Check(readlinkat(folder, "povezava", target, sizeof target - 1) == 9 && strcmp(target, "stara.tvr") == 0,
        "readlinkat reads where it leads");

  // The folder listed through a descriptor, as left temporaries are looked for.
  DIR* listing = fdopendir(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  int names = 0;
  for (struct dirent* entry; listing && (entry = readdir(listing));) names += entry->d_name[0] != '.';
  if (listing) closedir(listing);
  Check(names == 2, "fdopendir lists the folder's two names");

  struct rlimit limit;
  Check(getrlimit(RLIMIT_NOFILE, &limit) == 0, "getrlimit(RLIMIT_NOFILE), the batch's budget");

  unlinkat(folder, "povezava", 0);
  unlinkat(folder, "stara.tvr", 0);
  close(folder);
  rmdir(folderName);
  printf("%d failed\n", failures);
  return failures == 0 ? 0 : 1;
}
