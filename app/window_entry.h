// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace tavorin {

// The window lives in a module of its own, loaded only when a window is to open: an export
// does not pay for loading and relocating the widget libraries.
struct WindowEntry {
  // The application a window needs, made from the program's arguments (Qt takes its own).
  QCoreApplication* (*makeApplication)(int& argc, char** argv);
  // Opens the window on the first of `files` and runs it; `undecodable` as for the export.
  // Returns the exit status.
  int (*run)(const QStringList& files, const QHash<QString, QString>& undecodable);
};

}  // namespace tavorin

// The module's one exported symbol.
#define TAVORIN_WINDOW_ENTRY "tavorin_window_entry"
extern "C" const tavorin::WindowEntry* tavorin_window_entry();
