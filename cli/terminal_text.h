// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace tavorin {

// `text` in the character set `charset` (as the system names it; UTF-8 where Qt knows no
// such name). A character the set lacks becomes its plain stand-in where there is one
// (» « as ", – as -, č as c), else what the encoder puts for it.
QByteArray TerminalBytes(const QString& text, const char* charset);

// Writes `text` to `stream` (stdout or stderr) as the user's terminal shows it: in the
// terminal's character set, or straight to a Windows console.
void PrintText(std::FILE* stream, const QString& text);

// The command line's one way to tell the user something: a line on standard error.
void PrintMessage(const QString& message);

// A terminate handler: one Slovenian line on standard error, with what() of the exception
// that escaped, then std::abort, so that the end stays a crash's (core dump, exit status).
[[noreturn]] void EndUnexpectedly();

}  // namespace tavorin
