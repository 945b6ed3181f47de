// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tavorin::platform {

// The character set that text for `stream` (stdout or stderr) must be in, as the system
// names it ("ISO-8859-2", "UTF-8", "CP1250"): the user's locale's on POSIX, read without
// changing the process's own; on Windows the console's output code page, or the ANSI code
// page where the stream goes to no console.
std::string TerminalCharset(std::FILE* stream);

// Writes `text` straight to the console where `stream` is one (Windows, as UTF-16, which
// shows every character whatever the console's code page); false, with nothing written,
// where it is not (always on POSIX): the caller then writes bytes in TerminalCharset.
bool WriteToConsole(std::FILE* stream, std::u16string_view text);

// Writes `bytes` to `stream` exactly, also on Windows, whose text mode would put "\r\n" for
// each "\n"; false where not all of them reached it.
bool WriteBytes(std::FILE* stream, std::string_view bytes);

}  // namespace tavorin::platform
