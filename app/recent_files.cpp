// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace tavorin {

namespace {

constexpr char kKey[] = "nedavne";

QSettings Settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tavorin"),
                   QStringLiteral("tavorin"));
}

// One spelling a file, so that the same file is never listed twice.
QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

QStringList RecentFiles::Files() const {
  QStringList files = Settings().value(QLatin1StringView(kKey)).toStringList();
  files.removeAll(QString());
  files.removeDuplicates();
  return files.mid(0, MaxFiles);  // a list edited by hand may be longer
}

void RecentFiles::Add(const QString& path) {
  QStringList files = Files();
  const QString file = Absolute(path);
  files.removeAll(file);
  files.prepend(file);
  Store(files.mid(0, MaxFiles));
}

void RecentFiles::Remove(const QString& path) {
  QStringList files = Files();
  if (files.removeAll(Absolute(path)) > 0) Store(files);
}

void RecentFiles::Store(const QStringList& files) {
  QSettings settings = Settings();
  settings.setValue(QLatin1StringView(kKey), files);
}

}  // namespace tavorin
