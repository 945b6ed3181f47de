// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace tavorin::platform {

namespace {

// A standard stream closed at the start (`>&-`) gets /dev/null, read-only, before anything
// else runs: no file, pipe or event the program opens later takes its number, and a write to
// it fails as to a closed stream (EBADF).
const bool g_closedStreamsHeld = [] {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = open("/dev/null", O_RDONLY | O_NOCTTY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  return true;
}();

}  // namespace

std::string TerminalCharset(std::FILE*) {
  // The environment's LC_ALL / LC_CTYPE / LANG, whether or not setlocale has been called yet
  // (a message may come before the application sets it), and without setting it here.
  const locale_t user = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
  if (user == locale_t(nullptr)) return "UTF-8";  // a locale the system lacks
  std::string charset = nl_langinfo_l(CODESET, user);
  freelocale(user);
  return charset;
}

bool WriteToConsole(std::FILE*, std::u16string_view) { return false; }

bool WriteBytes(std::FILE* stream, std::string_view bytes) {
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  return std::fflush(stream) == 0 && whole;
}

}  // namespace tavorin::platform
