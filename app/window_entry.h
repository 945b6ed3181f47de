// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace tavorin {

// What `main` needs of the window, which it reaches only when a window is to open.
struct WindowEntry {
  // The application a window needs, made from the program's arguments (Qt takes its own).
  QCoreApplication* (*makeApplication)(int& argc, char** argv);
  // Opens the window on the first of `files` and runs it; `undecodable` as for the export.
  // Returns the exit status.
  int (*run)(const QStringList& files, const QHash<QString, QString>& undecodable);
};

}  // namespace tavorin

extern "C" const tavorin::WindowEntry* tavorin_window_entry();
