// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/expected.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavorin {

// The user's settings file, where QSettings keeps the IniFormat settings of the user scope
// for organisation and application "tavorin": ~/.config/tavorin/tavorin.ini ($XDG_CONFIG_HOME),
// on Windows in the roaming application data. Read and written here, never by QSettings,
// which waits on a FIFO, reads a file of any size and saves through a link's target.
QString UserSettingsFile();

// The settings hold a few short lines: what lies beyond is not read.
inline constexpr qsizetype MaxSettingsFileSize = qsizetype{64} * 1024;

// The bytes of the settings file `path`, nothing where there is none. A regular file only,
// looked at before it is opened and opened without waiting; of a longer file than
// MaxSettingsFileSize its whole lines within that bound.
Expected<QByteArray> ReadSettingsFile(const QString& path);
// `bytes` in place of the settings file `path`, its folder made first, through the one safe
// write: a link is followed only as the system's protected_symlinks rule allows, and nothing
// but a regular file is replaced.
Expected<> WriteSettingsFile(const QString& path, QByteArrayView bytes);

// The string list of `key` in the [General] section of INI text, as
// QSettings(IniFormat).value(key).toStringList() reads it; empty where it is missing.
QStringList IniGeneralList(QByteArrayView ini, QStringView key);
// The INI text with `key` of [General] set to `values`, written as QSettings writes a
// QStringList, and the other keys and sections kept (comments go, as with QSettings).
QByteArray WithIniGeneralList(QByteArrayView ini, QStringView key, const QStringList& values);

}  // namespace tavorin
