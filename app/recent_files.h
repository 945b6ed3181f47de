// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tavorin {

// The chart files last opened or saved, newest first, kept in the user's INI settings (never
// the Windows registry) so that the list survives the program.
class RecentFiles final {
 public:
  static constexpr int MaxFiles = 8;

  QStringList Files() const;
  // `path` first; an older entry of the same file goes, and the oldest beyond MaxFiles.
  void Add(const QString& path);
  void Remove(const QString& path);

 private:
  void Store(const QStringList& files);
};

}  // namespace tavorin
