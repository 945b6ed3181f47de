// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/expected.h"

#include <QString>
#include <QStringList>

namespace tavorin {

// The chart files last opened or saved, newest first, kept in the user's INI settings file
// (never the Windows registry) so that the list survives the program: the key "nedavne" of
// [General], a string list as QSettings writes it.
class RecentFiles final {
 public:
  static constexpr int MaxFiles = 8;

  RecentFiles();  // in UserSettingsFile()
  explicit RecentFiles(QString settingsFile) : m_file(std::move(settingsFile)) {}

  // As the settings file holds them now, at most MaxFiles; none where it cannot be read.
  QStringList Files() const;
  // `path` first; an older entry of the same file goes, and the oldest beyond MaxFiles.
  // A failure says why the list was not stored; the settings file is then as it was.
  Expected<> Add(const QString& path);
  Expected<> Remove(const QString& path);

 private:
  Expected<> Change(const QString& path, bool add);

  QString m_file;
};

}  // namespace tavorin
