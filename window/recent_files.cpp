// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/recent_files.h"

#include "window/settings_file.h"

#include <QDir>
#include <QFileInfo>

namespace tavorin {

namespace {

constexpr char16_t kKey[] = u"nedavne";

// One spelling a file, so that the same file is never listed twice.
QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

QStringList Listed(QStringList files) {
  files.removeAll(QString());
  files.removeDuplicates();
  return files.mid(0, RecentFiles::MaxFiles);  // a list edited by hand may be longer
}

}  // namespace

RecentFiles::RecentFiles() : m_file(UserSettingsFile()) {}

QStringList RecentFiles::Files() const {
  const Expected<QByteArray> settings = ReadSettingsFile(m_file);
  return settings ? Listed(IniGeneralList(*settings, kKey)) : QStringList();
}

Expected<> RecentFiles::Add(const QString& path) { return Change(path, true); }

Expected<> RecentFiles::Remove(const QString& path) { return Change(path, false); }

Expected<> RecentFiles::Change(const QString& path, bool add) {
  const auto failed = [this](const QString& why) {
    return Error{QStringLiteral("Seznama nedavnih datotek ni mogoče shraniti v »%1«: %2")
                     .arg(QDir::toNativeSeparators(m_file), why)};
  };
  // Read afresh: another window may have changed the list.
  const Expected<QByteArray> settings = ReadSettingsFile(m_file);
  if (!settings) return failed(settings.Reason());
  QStringList files = Listed(IniGeneralList(*settings, kKey));
  const QString file = Absolute(path);
  if (files.removeAll(file) == 0 && !add) return {};
  if (add) files.prepend(file);
  const QByteArray changed = WithIniGeneralList(*settings, kKey, files.mid(0, MaxFiles));
  if (changed == *settings) return {};
  if (const Expected<> written = WriteSettingsFile(m_file, changed); !written)
    return failed(written.Reason());
  return {};
}

}  // namespace tavorin
