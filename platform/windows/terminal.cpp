// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace tavorin::platform {
namespace {

// The console behind `stream`, or nullptr where it goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

std::string TerminalCharset(std::FILE* stream) {
  // Redirected, the bytes go where the console would show them (cmd's "| more") or into a
  // file that Windows' own programs read in the ANSI code page.
  const UINT page = ConsoleOf(stream) ? GetConsoleOutputCP() : GetACP();
  if (page == CP_UTF8 || page == 0) return "UTF-8";
  return "CP" + std::to_string(page);
}

bool WriteToConsole(std::FILE* stream, std::u16string_view text) {
  const HANDLE console = ConsoleOf(stream);
  if (!console) return false;
  std::fflush(stream);  // what went through the C stream first stays first
  const auto* data = reinterpret_cast<const wchar_t*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(left < 16384 ? left : 16384);
    if (!WriteConsoleW(console, data, chunk, &written, nullptr) || written == 0) return true;
    data += written;
    left -= written;
  }
  return true;
}

bool WriteBytes(std::FILE* stream, std::string_view bytes) {
  // Binary for these bytes alone: the stream's other text keeps the mode it had.
  std::fflush(stream);
  const int mode = _setmode(_fileno(stream), _O_BINARY);
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  const bool flushed = std::fflush(stream) == 0;
  if (mode != -1) _setmode(_fileno(stream), mode);
  return whole && flushed;
}

}  // namespace tavorin::platform
